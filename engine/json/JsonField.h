#pragma once

#include <array>
#include <cmath>
#include <cstddef>
#include <limits>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/json/FloatText.h"
#include "engine/json/Json.h"
#include "engine/json/JsonError.h"
#include "engine/json/JsonPath.h"
#include "engine/json/JsonRecord.h"

namespace engine {

/// How one field type is written and read. `Write` fills `out`; `Check` throws a `JsonError` when `in` cannot be read
/// into the type; `Read` assumes a passed `Check`, so a read either fails before touching the target or not at all.
/// Specialise it for a new value type.
template <class T, class Enable = void>
struct JsonField;

template <>
struct JsonField<bool> {
  static void Write(bool value, Json& out) { out = value; }
  static void Check(const Json& in, JsonPath& path) {
    if (!in.is_boolean()) path.Fail("a boolean", in);
  }
  static void Read(const Json& in, bool& value) { value = in.get<bool>(); }
};

template <class T>
struct JsonField<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
  static void Write(T value, Json& out) { out = value; }
  static void Check(const Json& in, JsonPath& path) {
    constexpr auto lowest = std::numeric_limits<T>::lowest();
    constexpr auto highest = std::numeric_limits<T>::max();
    if (in.is_number_unsigned()) {
      if (in.get<std::uint64_t>() > static_cast<std::uint64_t>(highest)) path.Fail(RangeText(), in);
    } else if (in.is_number_integer()) {
      const auto v = in.get<std::int64_t>();
      if constexpr (std::is_unsigned_v<T>) {
        if (v < 0) path.Fail(RangeText(), in);
        if (static_cast<std::uint64_t>(v) > static_cast<std::uint64_t>(highest)) path.Fail(RangeText(), in);
      } else {
        if (v < static_cast<std::int64_t>(lowest) || v > static_cast<std::int64_t>(highest)) path.Fail(RangeText(), in);
      }
    } else if (in.is_number_float()) {
      // A whole number written with a fraction part ("5.0") still reads into an integer field.
      const double v = in.get<double>();
      if (v != std::floor(v) || v < static_cast<double>(lowest) || v >= std::ldexp(1.0, Bits())) {
        path.Fail(RangeText(), in);
      }
    } else {
      path.Fail("an integer", in);
    }
  }
  static void Read(const Json& in, T& value) {
    if (in.is_number_float()) {
      value = static_cast<T>(in.get<double>());
    } else if (in.is_number_unsigned()) {
      value = static_cast<T>(in.get<std::uint64_t>());
    } else {
      value = static_cast<T>(in.get<std::int64_t>());
    }
  }

 private:
  static constexpr int Bits() { return std::numeric_limits<T>::digits; }
  static std::string RangeText() {
    return "an integer in [" + std::to_string(std::numeric_limits<T>::lowest()) + ", " +
           std::to_string(std::numeric_limits<T>::max()) + "]";
  }
};

/// Single-precision values are written as the shortest text that reads back as the same float ("0.1", not the
/// widened double's "0.10000000149011612").
template <>
struct JsonField<float> {
  static void Write(float value, Json& out) { out = FloatText::AsJsonDouble(value); }
  static void Check(const Json& in, JsonPath& path) {
    if (!in.is_number()) path.Fail("a number", in);
  }
  static void Read(const Json& in, float& value) { value = static_cast<float>(in.get<double>()); }
};

template <>
struct JsonField<double> {
  static void Write(double value, Json& out) { out = value; }
  static void Check(const Json& in, JsonPath& path) {
    if (!in.is_number()) path.Fail("a number", in);
  }
  static void Read(const Json& in, double& value) { value = in.get<double>(); }
};

/// Enumerations are numbers: the underlying value, whether or not it names an enumerator.
template <class T>
struct JsonField<T, std::enable_if_t<std::is_enum_v<T>>> {
  using Underlying = std::underlying_type_t<T>;
  static void Write(T value, Json& out) { JsonField<Underlying>::Write(static_cast<Underlying>(value), out); }
  static void Check(const Json& in, JsonPath& path) { JsonField<Underlying>::Check(in, path); }
  static void Read(const Json& in, T& value) {
    Underlying raw{};
    JsonField<Underlying>::Read(in, raw);
    value = static_cast<T>(raw);
  }
};

/// A null text reads as "" (and an empty text is what a missing text writes as).
template <>
struct JsonField<std::string> {
  static void Write(const std::string& value, Json& out) { out = value; }
  static void Check(const Json& in, JsonPath& path) {
    if (!in.is_string() && !in.is_null()) path.Fail("a string", in);
  }
  static void Read(const Json& in, std::string& value) {
    if (in.is_null()) {
      value.clear();
    } else {
      value = in.get<std::string>();
    }
  }
};

/// A list is a JSON array; reading replaces the whole list. A null list reads as empty.
template <class T>
struct JsonField<std::vector<T>> {
  static void Write(const std::vector<T>& value, Json& out) {
    out = Json::array();
    for (const T& item : value) {
      Json element;
      JsonField<T>::Write(item, element);
      out.push_back(std::move(element));
    }
  }
  static void Check(const Json& in, JsonPath& path) {
    if (in.is_null()) return;
    if (!in.is_array()) path.Fail("an array", in);
    for (std::size_t i = 0; i < in.size(); ++i) {
      path.PushIndex(i);
      JsonField<T>::Check(in[i], path);
      path.Pop();
    }
  }
  static void Read(const Json& in, std::vector<T>& value) {
    value.clear();
    if (in.is_null()) return;
    value.reserve(in.size());
    for (const Json& element : in) {
      value.emplace_back();
      JsonField<T>::Read(element, value.back());
    }
  }
};

/// A fixed-size array reads the elements the JSON array has, up to its size; the rest keep their values.
template <class T, std::size_t N>
struct JsonField<std::array<T, N>> {
  static void Write(const std::array<T, N>& value, Json& out) {
    out = Json::array();
    for (const T& item : value) {
      Json element;
      JsonField<T>::Write(item, element);
      out.push_back(std::move(element));
    }
  }
  static void Check(const Json& in, JsonPath& path) {
    if (!in.is_array()) path.Fail("an array", in);
    for (std::size_t i = 0; i < in.size() && i < N; ++i) {
      path.PushIndex(i);
      JsonField<T>::Check(in[i], path);
      path.Pop();
    }
  }
  static void Read(const Json& in, std::array<T, N>& value) {
    for (std::size_t i = 0; i < in.size() && i < N; ++i) JsonField<T>::Read(in[i], value[i]);
  }
};

/// A value written as a JSON object of named members; `Fields::VisitRecordFields(visitor)` calls
/// `visitor(name, &T::member)` for each. Members the value lacks are ignored; members the object lacks keep their
/// values; a null reads as an empty object.
template <class T, class Fields>
struct JsonObjectField {
  static void Write(const T& value, Json& out) {
    out = Json::object();
    Fields::VisitRecordFields([&](std::string_view name, auto member) {
      using Field = std::remove_cvref_t<decltype(value.*member)>;
      Json& slot = out[std::string(name)];
      JsonField<Field>::Write(value.*member, slot);
    });
  }
  static void Check(const Json& in, JsonPath& path) {
    if (in.is_null()) return;
    if (!in.is_object()) path.Fail("an object", in);
    Fields::VisitRecordFields([&](std::string_view name, auto member) {
      using Field = std::remove_cvref_t<decltype(std::declval<T&>().*member)>;
      const auto it = in.find(name);
      if (it == in.end()) return;
      path.PushMember(name);
      JsonField<Field>::Check(*it, path);
      path.Pop();
    });
  }
  static void Read(const Json& in, T& value) {
    if (in.is_null()) return;
    Fields::VisitRecordFields([&](std::string_view name, auto member) {
      using Field = std::remove_cvref_t<decltype(value.*member)>;
      const auto it = in.find(name);
      if (it != in.end()) JsonField<Field>::Read(*it, value.*member);
    });
  }
};

/// A nested record is a JSON object of its serialised fields.
template <JsonRecord T>
struct JsonField<T> : JsonObjectField<T, T> {};

}  // namespace engine
