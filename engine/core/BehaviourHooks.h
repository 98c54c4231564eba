#pragma once

#include <concepts>
#include <cstdint>

namespace engine {

class Behaviour;
class Collider;
struct Collision;

/// The hooks the engine calls on every behaviour that has one: the frame hooks and the contact messages. The engine
/// keeps, per hook, only the behaviours whose class overrides it, so an empty default costs nothing.
enum class BehaviourHook : std::uint16_t {
  Update = 1u << 0,
  LateUpdate = 1u << 1,
  FixedUpdate = 1u << 2,
  TriggerEnter = 1u << 3,
  TriggerStay = 1u << 4,
  TriggerExit = 1u << 5,
  CollisionEnter = 1u << 6,
  CollisionStay = 1u << 7,
  CollisionExit = 1u << 8,
};

/// A set of behaviour hooks.
class BehaviourHooks {
 public:
  constexpr BehaviourHooks() = default;
  /// Every hook: what a behaviour of a class the engine did not see at creation is called for.
  static constexpr BehaviourHooks All() { return BehaviourHooks(0x1FFu); }

  constexpr bool Has(BehaviourHook hook) const { return (bits_ & static_cast<std::uint16_t>(hook)) != 0; }
  constexpr bool Any() const { return bits_ != 0; }
  constexpr void Add(BehaviourHook hook) {
    bits_ = static_cast<std::uint16_t>(bits_ | static_cast<std::uint16_t>(hook));
  }
  constexpr void Add(BehaviourHooks hooks) { bits_ = static_cast<std::uint16_t>(bits_ | hooks.bits_); }
  constexpr bool operator==(const BehaviourHooks&) const = default;

 private:
  constexpr explicit BehaviourHooks(std::uint16_t bits) : bits_(bits) {}
  std::uint16_t bits_ = 0;
};

/// The hooks class `T` (a Behaviour) overrides. `&T::Update` names `Behaviour::Update` exactly when no class between
/// Behaviour and T declares an `Update`; a class that declares one (an override, public or not, or anything that
/// hides the name) counts as overriding it. The test errs only towards calling an empty hook, never towards
/// skipping a real one.
template <class T>
constexpr BehaviourHooks HooksOverriddenBy() {
  BehaviourHooks hooks;
  if constexpr (!requires {
                  { &T::Update } -> std::same_as<void (Behaviour::*)()>;
                })
    hooks.Add(BehaviourHook::Update);
  if constexpr (!requires {
                  { &T::LateUpdate } -> std::same_as<void (Behaviour::*)()>;
                }) {
    hooks.Add(BehaviourHook::LateUpdate);
  }
  if constexpr (!requires {
                  { &T::FixedUpdate } -> std::same_as<void (Behaviour::*)()>;
                }) {
    hooks.Add(BehaviourHook::FixedUpdate);
  }
  if constexpr (!requires {
                  { &T::OnTriggerEnter } -> std::same_as<void (Behaviour::*)(Collider*)>;
                }) {
    hooks.Add(BehaviourHook::TriggerEnter);
  }
  if constexpr (!requires {
                  { &T::OnTriggerStay } -> std::same_as<void (Behaviour::*)(Collider*)>;
                }) {
    hooks.Add(BehaviourHook::TriggerStay);
  }
  if constexpr (!requires {
                  { &T::OnTriggerExit } -> std::same_as<void (Behaviour::*)(Collider*)>;
                }) {
    hooks.Add(BehaviourHook::TriggerExit);
  }
  if constexpr (!requires {
                  { &T::OnCollisionEnter } -> std::same_as<void (Behaviour::*)(const Collision&)>;
                }) {
    hooks.Add(BehaviourHook::CollisionEnter);
  }
  if constexpr (!requires {
                  { &T::OnCollisionStay } -> std::same_as<void (Behaviour::*)(const Collision&)>;
                }) {
    hooks.Add(BehaviourHook::CollisionStay);
  }
  if constexpr (!requires {
                  { &T::OnCollisionExit } -> std::same_as<void (Behaviour::*)(const Collision&)>;
                }) {
    hooks.Add(BehaviourHook::CollisionExit);
  }
  return hooks;
}

}  // namespace engine
