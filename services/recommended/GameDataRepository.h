#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/memory/Ref.h"
#include "core/promises/IPromise.h"
#include "engine/assets/ScriptableObject.h"
#include "engine/json/JsonRecord.h"
#include "services/recommended/GameRecords.h"

namespace Plugins::RecommendedGamesBlock::Scripts {

/// The block's data, shared by every component that names the asset: the last reply's game record with its logos
/// and cached videos, and the rotation position. Nothing of it is stored with the asset; it starts empty every run.
class GameDataRepository : public engine::ScriptableObject {
 public:
  /// The folder of the video cache: the app's persistent-data folder.
  static std::string CachePath();

  const GameData& CurrentGame() const { return *game; }
  std::vector<GameModel>& Adverts() { return game->Adverts; }

  /// Keeps `gameData` and fills its adverts: each logo is downloaded, each video taken from the cache by checksum
  /// or downloaded into it. Rejects at the first failure: a download, a refused or mismatched video hash, two
  /// cached files with one checksum, a file that cannot be written.
  Corvane::Core::Ref<Corvane::Core::IPromise<>> Setup(GameData gameData);

  /// The advert at the rotation position; null without adverts.
  const GameModel* CurrentAdvert() const;
  /// Moves the rotation one advert on, wrapping to the first, and returns that advert; null without adverts.
  const GameModel* NextAdvert();
  /// Back to the first advert.
  const GameModel* Reset();
  int IndexAdvert() const { return indexAdvert; }

  ENGINE_RECORD(GameDataRepository)

 private:
  static Corvane::Core::Ref<Corvane::Core::IPromise<>> FillingData(std::shared_ptr<GameData> game);

  std::shared_ptr<GameData> game = std::make_shared<GameData>();
  int indexAdvert = 0;
};

}  // namespace Plugins::RecommendedGamesBlock::Scripts
