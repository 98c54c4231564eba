/*
 * Converts curves, gradients and their keys to and from JSON by specialising JsonField. Curves and
 * gradients pass through plain records: Write copies the object's state into one, while Read fills
 * one with the present state, overlays the text and hands the result back through the setters.
 * Keyframes are handled member by member because their tangents may be infinite. The tangent
 * reader does not validate its text, so Check has to accept the input before Read runs.
 */
#pragma once

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/anim/AnimationCurve.h"
#include "engine/anim/Gradient.h"
#include "engine/json/JsonField.h"
#include "engine/json/MathJson.h"

// Curves and gradients in records and templates:
//   curve    {"keys":[{"time":0,"value":0,"inTangent":0,"outTangent":1}],"preWrapMode":8,"postWrapMode":8}
//   gradient {"colorKeys":[{"color":{...},"time":0}],"alphaKeys":[{"alpha":1,"time":0}],"mode":0}
// A tangent may be the text "Infinity" or "-Infinity" (a stepped segment), which plain JSON numbers cannot hold.

namespace engine {

namespace detail {

/// A float that may also be written as "Infinity" / "-Infinity".
struct JsonTangent {
  // Only the two infinities go out as text, chosen by sign; every other value takes the ordinary
  // float path.
  static void Write(float value, Json& out) {
    if (std::isinf(value)) {
      out = value > 0 ? "Infinity" : "-Infinity";
    } else {
      JsonField<float>::Write(value, out);
    }
  }
  // The texts are matched exactly, so "infinity" or "+Infinity" ends in path.Fail.
  static void Check(const Json& in, JsonPath& path) {
    if (in.is_number()) return;
    if (in.is_string() && (in.get<std::string>() == "Infinity" || in.get<std::string>() == "-Infinity")) return;
    path.Fail("a number, \"Infinity\" or \"-Infinity\"", in);
  }
  // Expects input that Check has accepted: only "Infinity" is compared, and other text is taken as
  // negative infinity.
  static void Read(const Json& in, float& value) {
    if (in.is_string()) {
      value = in.get<std::string>() == "Infinity" ? std::numeric_limits<float>::infinity()
                                                  : -std::numeric_limits<float>::infinity();
    } else {
      JsonField<float>::Read(in, value);
    }
  }
};

// Filled by position from Keys(), PreWrapMode() and PostWrapMode(). The two wrap modes share a
// type, so swapping their order here would still compile and would exchange them.
struct AnimationCurveRecord {
  std::vector<Keyframe> keys;
  WrapMode preWrapMode = WrapMode::ClampForever;
  WrapMode postWrapMode = WrapMode::ClampForever;
  ENGINE_RECORD(AnimationCurveRecord, keys, preWrapMode, postWrapMode)
};

// Also filled by position: colour keys, alpha keys, then the mode.
struct GradientRecord {
  std::vector<GradientColorKey> colorKeys;
  std::vector<GradientAlphaKey> alphaKeys;
  GradientMode mode = GradientMode::Blend;
  ENGINE_RECORD(GradientRecord, colorKeys, alphaKeys, mode)
};

// Names the JSON members of a key type that carries no field list itself; each is paired with a
// member pointer for JsonObjectField.
struct GradientColorKeyFields {
  template <class Visitor>
  static void VisitRecordFields(Visitor&& visitor) {
    visitor("color", &GradientColorKey::color);
    visitor("time", &GradientColorKey::time);
  }
};

struct GradientAlphaKeyFields {
  template <class Visitor>
  static void VisitRecordFields(Visitor&& visitor) {
    visitor("alpha", &GradientAlphaKey::alpha);
    visitor("time", &GradientAlphaKey::time);
  }
};

}  // namespace detail

template <>
struct JsonField<Keyframe> {
  // Starts from a fresh object, so nothing that `out` held before survives.
  static void Write(const Keyframe& key, Json& out) {
    out = Json::object();
    JsonField<float>::Write(key.time, out["time"]);
    JsonField<float>::Write(key.value, out["value"]);
    detail::JsonTangent::Write(key.inTangent, out["inTangent"]);
    detail::JsonTangent::Write(key.outTangent, out["outTangent"]);
  }
  // Null and absent members are accepted, because Read leaves the matching values alone. Members
  // with other names are not looked at.
  static void Check(const Json& in, JsonPath& path) {
    if (in.is_null()) return;
    if (!in.is_object()) path.Fail("an object", in);
    CheckMember(in, path, "time", false);
    CheckMember(in, path, "value", false);
    CheckMember(in, path, "inTangent", true);
    CheckMember(in, path, "outTangent", true);
  }
  // Overlays only what the text has: {"time":2} moves the key to 2 and keeps its value and both
  // tangents.
  static void Read(const Json& in, Keyframe& key) {
    if (in.is_null()) return;
    if (auto it = in.find("time"); it != in.end()) JsonField<float>::Read(*it, key.time);
    if (auto it = in.find("value"); it != in.end()) JsonField<float>::Read(*it, key.value);
    if (auto it = in.find("inTangent"); it != in.end()) detail::JsonTangent::Read(*it, key.inTangent);
    if (auto it = in.find("outTangent"); it != in.end()) detail::JsonTangent::Read(*it, key.outTangent);
  }

 private:
  // The push and the pop have to stay paired, or errors in later members would be reported under
  // the wrong path.
  static void CheckMember(const Json& in, JsonPath& path, const char* name, bool tangent) {
    auto it = in.find(name);
    if (it == in.end()) return;
    path.PushMember(name);
    if (tangent) {
      detail::JsonTangent::Check(*it, path);
    } else {
      JsonField<float>::Check(*it, path);
    }
    path.Pop();
  }
};

template <>
struct JsonField<GradientColorKey> : JsonObjectField<GradientColorKey, detail::GradientColorKeyFields> {};
template <>
struct JsonField<GradientAlphaKey> : JsonObjectField<GradientAlphaKey, detail::GradientAlphaKeyFields> {};

template <>
struct JsonField<AnimationCurve> {
  static void Write(const AnimationCurve& curve, Json& out) {
    detail::AnimationCurveRecord record{curve.Keys(), curve.PreWrapMode(), curve.PostWrapMode()};
    JsonField<detail::AnimationCurveRecord>::Write(record, out);
  }
  static void Check(const Json& in, JsonPath& path) { JsonField<detail::AnimationCurveRecord>::Check(in, path); }
  /// Members the text lacks keep the curve's current keys or wrap modes.
  static void Read(const Json& in, AnimationCurve& curve) {
    detail::AnimationCurveRecord record{curve.Keys(), curve.PreWrapMode(), curve.PostWrapMode()};
    JsonField<detail::AnimationCurveRecord>::Read(in, record);
    // SetKeys sorts the keys and drops later ones with an equal time, so the text may list them in
    // any order.
    curve.SetKeys(std::move(record.keys));
    curve.SetPreWrapMode(record.preWrapMode);
    curve.SetPostWrapMode(record.postWrapMode);
  }
};

template <>
struct JsonField<Gradient> {
  static void Write(const Gradient& gradient, Json& out) {
    detail::GradientRecord record{gradient.ColorKeys(), gradient.AlphaKeys(), gradient.Mode()};
    JsonField<detail::GradientRecord>::Write(record, out);
  }
  static void Check(const Json& in, JsonPath& path) { JsonField<detail::GradientRecord>::Check(in, path); }
  // The record begins as a copy of the gradient, so both key lists have a value to pass on even if
  // the text gives only one.
  static void Read(const Json& in, Gradient& gradient) {
    detail::GradientRecord record{gradient.ColorKeys(), gradient.AlphaKeys(), gradient.Mode()};
    JsonField<detail::GradientRecord>::Read(in, record);
    gradient.SetKeys(std::move(record.colorKeys), std::move(record.alphaKeys));
    gradient.SetMode(record.mode);
  }
};

}  // namespace engine
