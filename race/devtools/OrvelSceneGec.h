#pragma once

#include "engine/assets/FieldVisitor.h"
#include "engine/core/Behaviour.h"

/// A developer shortcut that (re)loads the first scene: on its first frame when `loadOnStart`, and at every press of
/// the L key.
class OrvelSceneGec : public engine::Behaviour {
  ENGINE_TYPE(OrvelSceneGec)

  bool loadOnStart = true;

  void Describe(engine::FieldVisitor& visitor) override {
    Behaviour::Describe(visitor);
    visitor.Field("loadOnStart", loadOnStart);
  }
  void Start() override;
  void Update() override;
};
