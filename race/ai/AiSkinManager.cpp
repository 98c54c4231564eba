/*
 * Gives the computer racers textures when a search for opponents starts. The `StartSearchingEvent`
 * handler runs `GenerateRandomSkins`, which gathers the racers' materials if it has none, picks a
 * texture for each from the skins or the plain colours, and then assigns them by position. The
 * season sets how often skins are used instead of colours, and the same share decides how often
 * `GetCharacterId` returns something other than 0.
 */
#include "race/ai/AiSkinManager.h"

#include <algorithm>

#include "engine/random/Random.h"
#include "race/bridges/Bridge.h"
#include "race/bridges/IStoreManager.h"
#include "race/flow/GameManager.h"
#include "race/racer/Controller.h"
#include "race/seasons/SeasonManager.h"

using engine::Random;
using TexturePtr = std::shared_ptr<engine::Texture2D>;

void AiSkinManager::Awake() { instance_ = this; }

void AiSkinManager::Start() {
  startSearching_ = GameManager::StartSearchingEvent.SubscribeScoped([this] { GenerateRandomSkins(); });
  levelCreated_ = GameManager::LevelCreatedEvent.SubscribeScoped([](Level*) {});
}

void AiSkinManager::OnDestroy() {
  startSearching_.Reset();
  levelCreated_.Reset();
}

int AiSkinManager::GetRandomize() const {
  const int season = SeasonManager::CurrentSeason();
  if (season < 3) return 0;
  if (season == 3) return 10;
  if (season == 4) return 15;
  if (season == 5) return 20;
  return 25;
}

std::shared_ptr<engine::Texture2D> AiSkinManager::GetRandomSkin() const {
  // The size can be passed as the upper end because the integer `Range` leaves that end out; the
  // last index drawn is size - 1.
  return skins.empty() ? nullptr : skins[static_cast<std::size_t>(Random::Range(0, static_cast<int>(skins.size())))];
}

std::shared_ptr<engine::Texture2D> AiSkinManager::GetRandomColor() const {
  return colors.empty() ? nullptr : colors[static_cast<std::size_t>(Random::Range(0, static_cast<int>(colors.size())))];
}

bool AiSkinManager::CheckItemInList(const std::vector<TexturePtr>& list, const TexturePtr& texture) {
  // Shared pointers compare by address, so two separately loaded copies of one image count as
  // different textures.
  return std::find(list.begin(), list.end(), texture) != list.end();
}

void AiSkinManager::CollectRacerMaterials() {
  const GameManager* manager = GameManager::Instance();
  if (!manager) return;
  for (const auto& entry : manager->GetAllPlayers()) {
    const Controller* racer = entry.Get();
    if (racer && racer->isAIPlayer && racer->playerMaterial) {
      // This appends without clearing, so it relies on the caller running it only while the list
      // is empty.
      aiMaterials.push_back(racer->playerMaterial);
    }
  }
}

void AiSkinManager::GenerateRandomSkins() {
  if (aiMaterials.empty()) CollectRacerMaterials();
  IStoreManager* store = Bridge<IStoreManager>::Get();
  const TexturePtr playerShirt = store ? store->TshirtInUse() : nullptr;
  std::vector<TexturePtr> chosen;
  const int share = GetRandomize();

  for (const auto& material : aiMaterials) {
    const int draw = Random::RangeInclusive(0, 100);
    // Skins are used when the draw does not exceed the share. A share of 25 gives skins for draws
    // 0 to 25, 26 of 101; even a share of 0 gives them for a draw of 0.
    const bool useColors = share < draw;
    const auto& pool = useColors ? colors : skins;
    if (pool.empty()) {
      // The empty entry keeps `chosen` in step with `aiMaterials`, since the loop below pairs them
      // by index.
      chosen.push_back(nullptr);
      continue;
    }
    // Keep drawing while the pool still holds a texture that is neither the player's nor already chosen; once it
    // holds none, the draw takes any texture of the pool.
    const bool anyFresh = std::any_of(pool.begin(), pool.end(), [&](const auto& texture) {
      return texture != playerShirt && !CheckItemInList(chosen, texture);
    });
    TexturePtr texture = useColors ? GetRandomColor() : GetRandomSkin();
    // `anyFresh` is what lets this loop end: without it, a pool smaller than the number of racers
    // would be drawn from forever.
    while (anyFresh && (texture == playerShirt || CheckItemInList(chosen, texture))) {
      texture = useColors ? GetRandomColor() : GetRandomSkin();
    }
    chosen.push_back(texture);
    (void)material;
  }
  for (std::size_t i = 0; i < aiMaterials.size(); ++i) {
    if (aiMaterials[i]) aiMaterials[i]->mainTexture = chosen[i];
  }
}

int AiSkinManager::GetCharacterId() const {
  const int draw = Random::RangeInclusive(0, 100);
  // With a share of 25, draws 26 to 100 return 0, which is 75 cases of 101. The rest pick evenly
  // from 1 to `MAXCHARACTERCOUNT` - 1.
  if (GetRandomize() < draw) return 0;
  return Random::RangeInclusive(1, MAXCHARACTERCOUNT - 1);
}
