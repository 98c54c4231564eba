#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/json/JsonRecord.h"

namespace engine {
class Sprite;
}

namespace Plugins::RecommendedGamesBlock::Scripts {

/// One error entry of a cross-promotion reply.
struct Error {
  std::string Key;
  std::vector<std::string> Messages;

  ENGINE_RECORD(Error, Key, Messages)
};

/// What the banner shows of one game. `Logo` and `VideoPath` are filled on the device, never read from a reply.
struct GameViewData {
  std::string Title;
  std::string Description;
  std::shared_ptr<engine::Sprite> Logo;
  /// The local file of the game's video; empty until the video cache has it.
  std::string VideoPath;

  ENGINE_RECORD(GameViewData, Title, Description)
};

/// One game of the cross-promotion service.
struct GameModel : GameViewData {
  int ID = 0;
  /// The store page a tap opens.
  std::string GooglePlayUrl;
  /// Absolute address of the logo picture.
  std::string Image;
  /// Absolute address of the video file.
  std::string Video;
  /// SHA-1 of the video file in hexadecimal, either letter case.
  std::string VideoHash;

  ENGINE_RECORD_DERIVED(GameModel, GameViewData, ID, GooglePlayUrl, Image, Video, VideoHash)
};

/// The requesting game itself, with the games it promotes.
struct GameData : GameModel {
  std::vector<GameModel> Adverts;

  ENGINE_RECORD_DERIVED(GameData, GameModel, Adverts)
};

/// The reply of the service to a game request.
struct GameResponseModel {
  bool Success = false;
  std::vector<Error> Errors;
  GameData Game;

  ENGINE_RECORD(GameResponseModel, Success, Errors, Game)
};

}  // namespace Plugins::RecommendedGamesBlock::Scripts
