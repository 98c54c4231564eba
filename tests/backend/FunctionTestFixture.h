#pragma once

#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "BackendFixture.h"
#include "backend/functions/GameFunctions.h"
#include "backend/service/ServiceSettings.h"
#include "engine/json/Json.h"

namespace backend_testing {

/// A backend fixture whose service runs the game's own server functions, called as one signed-in player.
class FunctionTestFixture : public BackendFixture {
 protected:
  /// Replaces the service with one running the game functions under `settings`, on the fixture's clock.
  void StartGameFunctions(const backend::GameFunctionSettings& settings = {}) {
    functionSettings_ = settings;
    backend::ServiceSettings serviceSettings;
    serviceSettings.clock = [this] { return now; };
    service = std::make_unique<backend::Service>(*store, backend::GameFunctions(settings), std::move(serviceSettings));
  }

  /// Signs in as `customId` (creating the account); later calls run as that player.
  void SignIn(const std::string& customId) {
    ticket = Login(customId);
    player = PlayerIdOf(customId);
  }

  /// Runs server function `function` with `parameter` (left out when null) and answers the whole reply; the call
  /// itself must succeed.
  engine::Json Run(const std::string& function, const engine::Json& parameter) {
    engine::Json body{{"FunctionName", function}};
    if (!parameter.is_null()) body["FunctionParameter"] = parameter;
    const auto response = Call("ExecuteCloudScript", body, ticket);
    EXPECT_TRUE(response.Ok()) << response.errorMessage;
    return response.data;
  }

  /// Runs `calls` copies of one call at once, each through its own server on the same database, and answers
  /// each one's result (or "error: " and the message).
  std::vector<engine::Json> AtOnce(int calls, const std::string& function, const engine::Json& parameter) {
    std::vector<std::unique_ptr<backend::Store>> stores;
    std::vector<std::unique_ptr<backend::Service>> services;
    for (int i = 0; i < calls; ++i) {
      stores.push_back(OpenAgain());
      backend::ServiceSettings settings;
      settings.clock = [this] { return now; };
      services.push_back(std::make_unique<backend::Service>(*stores.back(), backend::GameFunctions(functionSettings_),
                                                            std::move(settings)));
    }
    engine::Json body{{"FunctionName", function}};
    if (!parameter.is_null()) body["FunctionParameter"] = parameter;
    std::vector<engine::Json> results(static_cast<std::size_t>(calls));
    std::vector<std::thread> threads;
    for (int i = 0; i < calls; ++i) {
      threads.emplace_back([&, i] {
        const auto response = services[i]->Handle({"ExecuteCloudScript", body.dump(), ticket});
        results[i] = response.Ok() ? response.data["FunctionResult"] : engine::Json("error: " + response.errorMessage);
      });
    }
    for (std::thread& thread : threads) thread.join();
    return results;
  }

  std::string ticket;
  std::string player;

 private:
  backend::GameFunctionSettings functionSettings_;
};

}  // namespace backend_testing
