/*
 * Turns the block's three remote calls into promises of what callers want: reply text, a sprite or
 * raw bytes. RequestProcessor does the transfers; the code here fills in the request and converts
 * the result. Where a conversion is needed, a second promise is created and returned at once, and
 * handlers on the transfer's promise settle it later. No state is kept between calls.
 */
#include "services/recommended/RequestsHandler.h"

#include "core/promises/Error.h"
#include "core/promises/Promise.h"
#include "engine/assets/AssetError.h"
#include "engine/assets/Texture2D.h"
#include "engine/canvas/Sprite.h"
#include "engine/diagnostics/Log.h"
#include "engine/math/Rect.h"
#include "services/recommended/RecommendedGamesConfig.h"
#include "services/recommended/RequestProcessor.h"

namespace Plugins::RecommendedGamesBlock::Scripts {

using PromiseError = Corvane::Core::Error;
using Corvane::Core::IPromise;
using Corvane::Core::Promise;
using Corvane::Core::Ref;

std::vector<std::pair<std::string, std::string>> RequestsHandler::Headers() {
  return {{"Api-Key", RecommendedGamesConfig::Current().apiKey}};
}

// For the identifier "abc" the suffix and parameter give "games/abc", joined straight onto the
// base address, which therefore has to end in a slash. The identifier goes in unescaped, so it
// must already be fit for a path.
Ref<IPromise<std::string>> RequestsHandler::GetGameInfo(const std::string& identifier) {
  RequestParameters parameters;
  parameters.RequestSuffix = "games";
  parameters.UrlParameters = {identifier};
  parameters.Headers = Headers();
  Ref<Promise<std::string>> body = Promise<std::string>::Create();
  Ref<IPromise<engine::HttpResponse>> response = RequestProcessor::AsyncRequest(parameters);
  response->Done([body](const engine::HttpResponse& reply) { body->Resolve(reply.body); });
  response->Catch([body](const PromiseError& error) { body->Reject(error); });
  return body;
}

Ref<IPromise<std::shared_ptr<engine::Sprite>>> RequestsHandler::DownloadingLogo(const std::string& url) {
  Ref<Promise<std::shared_ptr<engine::Sprite>>> logo = Promise<std::shared_ptr<engine::Sprite>>::Create();
  Ref<IPromise<std::string>> bytes = RequestProcessor::DownloadData(url);
  bytes->Done([logo, url](const std::string& data) {
    std::shared_ptr<engine::Texture2D> texture;
    // Only AssetError is turned into the placeholder, so a broken picture still resolves the
    // promise and the caller gets a usable sprite.
    try {
      texture = engine::Texture2D::Decode(data, url);
    } catch (const engine::AssetError& error) {
      engine::Log::Warning("A game logo did not decode: {}", error.what());
      texture = std::make_shared<engine::Texture2D>(1, 1);
    }
    // Taken after decoding, so it fits either texture: 256 x 128 pixels give (0, 0, 256, 128), the
    // placeholder (0, 0, 1, 1).
    const engine::Rect whole{0.0f, 0.0f, static_cast<float>(texture->Width()), static_cast<float>(texture->Height())};
    logo->Resolve(std::make_shared<engine::Sprite>(url, texture, whole, engine::Vector2{0.5f, 0.5f}));
  });
  bytes->Catch([logo](const PromiseError& error) { logo->Reject(error); });
  return logo;
}

Ref<IPromise<std::string>> RequestsHandler::DownloadingVideo(const std::string& url) {
  return RequestProcessor::DownloadData(url);
}

}  // namespace Plugins::RecommendedGamesBlock::Scripts
