#pragma once

namespace Plugins::RecommendedGamesBlock::Scripts {

/// The recommended-games block as the main menu sees it.
class IRecommendedGamesService {
 public:
  virtual ~IRecommendedGamesService() = default;

  /// The first load was started.
  virtual bool IsInitialized() const = 0;
  /// The adverts, logos and videos are loaded.
  virtual bool IsReady() const = 0;
  /// Shows the banner when the block is initialised and ready; otherwise nothing.
  virtual void Show() = 0;
  virtual void Hide() = 0;
  /// The next advert of the rotation, shown.
  virtual void NextGame() = 0;
};

}  // namespace Plugins::RecommendedGamesBlock::Scripts
