#pragma once

#include <memory>
#include <string>
#include <type_traits>

#include "engine/assets/Asset.h"
#include "engine/assets/AssetError.h"
#include "engine/assets/Resources.h"
#include "engine/json/JsonField.h"

namespace engine {

/// An asset field is its resource path ("Textures/Coin"), null for none. Reading loads the asset (a missing or
/// broken one is an error naming the field); writing gives the path it was loaded from (null for run-time assets).
template <class A>
requires std::is_base_of_v<Asset, A>
struct JsonField<std::shared_ptr<A>> {
  static void Write(const std::shared_ptr<A>& value, Json& out) {
    if (value && !value->Path().empty()) {
      out = value->Path();
    } else {
      out = nullptr;
    }
  }
  static void Check(const Json& in, JsonPath& path) {
    if (in.is_null()) return;
    if (!in.is_string()) path.Fail("a resource path", in);
    try {
      Resources::LoadChecked<A>(in.get<std::string>());
    } catch (const AssetError& error) {
      path.FailWith(error.what());
    }
  }
  static void Read(const Json& in, std::shared_ptr<A>& value) {
    value = in.is_null() ? nullptr : Resources::Load<A>(in.get<std::string>());
  }
};

}  // namespace engine
