#pragma once

#include <memory>
#include <string>
#include <utility>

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

  std::string ticket;
  std::string player;
};

}  // namespace backend_testing
