#pragma once

#include <memory>
#include <vector>

#include "engine/assets/AssetJson.h"
#include "engine/assets/FieldVisitor.h"
#include "engine/assets/Texture2D.h"
#include "engine/core/Behaviour.h"
#include "engine/core/ObjectRef.h"
#include "engine/events/ScopedSubscription.h"
#include "engine/render/Material.h"
#include "race/ai/MaterialColorPair.h"

/// Gives the computer racers random looks before each race: a shirt texture per computer-racer material and a
/// character model per racer. Up to season 2 they wear colour textures and model 0; from season 3 on a growing
/// share s% (10, 15, 20, then 25 from season 6) wear skin textures and one of the models 1 to 3.
class AiSkinManager : public engine::Behaviour {
  ENGINE_TYPE(AiSkinManager)

  /// Models a computer racer may wear: 0, or 1 to `MAXCHARACTERCOUNT` − 1.
  static constexpr int MAXCHARACTERCOUNT = 4;

  /// The latest created manager.
  static AiSkinManager* instance() { return instance_.Get(); }

  /// The computer racers' shirt materials; each racer wears one. Left empty, it is filled at the first draw with the
  /// materials of the race flow's computer racers, in their order.
  std::vector<std::shared_ptr<engine::Material>> aiMaterials;
  std::vector<std::shared_ptr<engine::Texture2D>> skins;
  std::vector<std::shared_ptr<engine::Texture2D>> colors;
  /// The racers' colours by shirt texture.
  MaterialColorPair materialColorPair;

  void Describe(engine::FieldVisitor& visitor) override {
    Behaviour::Describe(visitor);
    visitor.Field("skins", skins);
    visitor.Field("colors", colors);
    visitor.Field("materialColorPair", materialColorPair);
  }
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  /// A new shirt texture on every computer-racer material, never the player's shirt and never one already chosen
  /// in this draw while the pool still offers another; once a pool is used up, repeats are allowed.
  void GenerateRandomSkins();
  /// 0, or with probability (s + 1)/101 a model from 1 to 3.
  int GetCharacterId() const;
  std::shared_ptr<engine::Texture2D> GetRandomSkin() const;
  std::shared_ptr<engine::Texture2D> GetRandomColor() const;
  static bool CheckItemInList(const std::vector<std::shared_ptr<engine::Texture2D>>& list,
                              const std::shared_ptr<engine::Texture2D>& texture);
  /// The season share s, in percent.
  int GetRandomize() const;

 private:
  void CollectRacerMaterials();

  static inline engine::ObjectRef<AiSkinManager> instance_;
  engine::ScopedSubscription startSearching_;
  engine::ScopedSubscription levelCreated_;
};
