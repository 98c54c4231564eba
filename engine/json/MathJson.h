/*
 * Gives each math type listed below a JsonField specialisation, so that records can hold it as a
 * field. The macro makes a struct whose VisitRecordFields passes each member's name and pointer to
 * a visitor, and JsonObjectField is built on that struct. A listed name is both the C++ member and
 * the text passed for it, so renaming a member changes the JSON too.
 */
#pragma once

#include "engine/json/JsonField.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"

// The engine's value types in records and templates: objects of their float members ({"x":1.0,"y":2.0}).

#define ENGINE_JSON_MATH_MEMBER(member) visitor(#member, &Value::member);
// Opens namespace engine itself, so it is used at global scope. The Value alias is what lets the
// member macro form &Value::x without knowing the type.
#define ENGINE_JSON_MATH_VALUE(Type, ...)                              \
  namespace engine {                                                   \
  struct Type##JsonFields {                                            \
    using Value = Type;                                                \
    template <class Visitor>                                           \
    static void VisitRecordFields(Visitor&& visitor) {                 \
      ENGINE_RECORD_FOR_EACH(ENGINE_JSON_MATH_MEMBER, __VA_ARGS__)     \
    }                                                                  \
  };                                                                   \
  template <>                                                          \
  struct JsonField<Type> : JsonObjectField<Type, Type##JsonFields> {}; \
  }

ENGINE_JSON_MATH_VALUE(Vector2, x, y)
ENGINE_JSON_MATH_VALUE(Vector3, x, y, z)
ENGINE_JSON_MATH_VALUE(Vector4, x, y, z, w)
ENGINE_JSON_MATH_VALUE(Quaternion, x, y, z, w)
ENGINE_JSON_MATH_VALUE(Color, r, g, b, a)
ENGINE_JSON_MATH_VALUE(Rect, x, y, width, height)

#undef ENGINE_JSON_MATH_VALUE
#undef ENGINE_JSON_MATH_MEMBER
