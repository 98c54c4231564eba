#pragma once

#include "engine/canvas/Text.h"
#include "engine/core/Behaviour.h"
#include "engine/core/ObjectRef.h"
#include "engine/events/ScopedSubscription.h"

#include <string>

namespace Corvane::Windows {
/// A label bound to a localisation key: translated each time it is enabled and on every language change, once the
/// core modules are up. The subscription ends with the component.
class LocalizedText : public engine::Behaviour {
  ENGINE_TYPE(LocalizedText)

 public:
  void Awake() override;
  void OnEnable() override;

  /// Sets the label to the key's text in the current language.
  void Translate();

  const std::string& Key() const { return key; }
  void SetKey(std::string value) { key = std::move(value); }

  void Describe(engine::FieldVisitor& visitor) override;

 private:
  std::string key;
  engine::ObjectRef<engine::Text> text;
  engine::ScopedSubscription languageChanged;
};
}  // namespace Corvane::Windows
