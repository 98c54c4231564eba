/*
 * Checks `Expose`, a wrapper that finds constructors, members and operators of a value by name at
 * run time. The fixture registers the engine's types and the test classes and makes that registry
 * current, since the lookups by name rely on it. Tests then wrap a value or a type, act on it
 * through strings, and compare the resulting text, type name or error. Larger sets of cases are
 * tables of lambdas, run one by one under a trace that names the failing row.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "ExposeTestTypes.h"
#include "engine/assets/EngineTypes.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/GameObject.h"
#include "support/EngineFixture.h"
#include "ui/expose/Expose.h"
#include "ui/expose/ExposedTypes.h"

namespace expose_tests {
namespace {

using Corvane::Utils::AmbiguousTypeError;
using Corvane::Utils::Decimal;
using Corvane::Utils::Expose;
using Corvane::Utils::ExposeArgumentError;
using Corvane::Utils::ExposeCastError;
using Corvane::Utils::ExposedType;
using Corvane::Utils::ExposedTypes;
using Corvane::Utils::ExposedValue;
using Corvane::Utils::MemberFlags;
using Corvane::Utils::MissingMemberError;

/// The engine's types and the test classes, with a fresh catalogue per test.
class ExposeTest : public testing_support::EngineFixture {
 protected:
  // The registry is filled and made current before the catalogue is reset, so whatever is looked
  // up afterwards comes from this test's registry.
  ExposeTest() {
    engine::EngineTypes::Register(registry);
    RegisterExposeTestTypes(registry);
    engine::TypeRegistry::SetCurrent(&registry);
    ExposedTypes::ResetForTests();
  }
  // The `registry` member is destroyed after this body has run, so the global pointer to it has to
  // be cleared here or it would dangle.
  ~ExposeTest() override {
    ExposedTypes::ResetForTests();
    engine::TypeRegistry::SetCurrent(nullptr);
  }

  // `GetType` also has overloads that take spans of names or types. The explicit view selects the
  // lookup by a single name.
  static const ExposedType* TypeNamed(const std::string& name) { return Expose::GetType(std::string_view(name)); }
  // The name must be registered: an unknown one gives a null type, for which `FromType` returns an
  // empty optional that may not be dereferenced.
  static Expose TypeOf(const std::string& name) { return *Expose::FromType(TypeNamed(name)); }

  /// The message of what `action` throws as `Error`; fails when it throws nothing.
  template <class Error>
  static std::string MessageOf(const std::function<void()>& action) {
    // Catches `Error` and classes derived from it. An exception of another type passes through and
    // fails the calling test.
    try {
      action();
    } catch (const Error& error) {
      return error.what();
    }
    ADD_FAILURE() << "nothing thrown";
    return {};
  }

  engine::TypeRegistry registry;
};

TEST_F(ExposeTest, AWrapperWrappedAgainIsTheSameWrapper) {
  const Expose typeWrapper = TypeOf("Counter");
  const Expose again = Expose::FromObject(typeWrapper);
  EXPECT_EQ(again.Type(), typeWrapper.Type());
  // The static flag marks a wrapper of a type rather than of a value, and wrapping again must not
  // lose it.
  EXPECT_EQ(again.Flag(), MemberFlags::Static);

  const Expose value = Expose::FromObject(Counter(4));
  const Expose rewrapped = Expose::FromObject(value);
  // `SameAs` on the two values, together with the type name below, shows that no second layer was
  // added around the first wrapper.
  EXPECT_TRUE(rewrapped.Value().SameAs(value.Value()));
  EXPECT_EQ(rewrapped.Type()->Name(), "Counter");
  // Passed as an argument, a wrapper is its value, not a wrapper of a wrapper.
  const Expose list = Expose::FromObject(std::vector<ExposedValue>{});
  list.Call("Add", value);
  EXPECT_EQ(list.GetAt(0).Type()->Name(), "Counter");
  EXPECT_TRUE(list.GetAt(0).Value().SameAs(value.Value()));
}

// One way to reach a value by name. `access` is run later, inside the trace, so a throw or a
// mismatch is reported with `what`; `text` is the expected string form and `type` the short type
// name.
struct AccessCase {
  const char* what;
  std::function<Expose()> access;
  const char* text;
  const char* type;
};

TEST_F(ExposeTest, GetSetCallAndNewOnRegisteredTypes) {
  const std::vector<AccessCase> cases = {
      {"new, no arguments", [] { return TypeOf("Counter").New(); }, "Counter 0", "Counter"},
      {"new picks the constructor by argument types", [] { return TypeOf("Counter").New(5, "five").Get("label"); },
       "five", "string"},
      {"property through a getter", [] { return TypeOf("Counter").New(5).Get("Count"); }, "5", "int32"},
      {"computed property", [] { return TypeOf("Counter").New(5).Get("Doubled"); }, "10", "int32"},
      {"static property on the type", [] { return TypeOf("Counter").Get("Unit").Get("Count"); }, "1", "int32"},
      {"method", [] { return TypeOf("Counter").New(5).Call("Add", 3); }, "8", "int32"},
      {"inherited method on a derived value", [] { return TypeOf("Tally").New(2).Call("Add", 1); }, "3", "int32"},
      {"own method of the derived class",
       [] {
         // Held in a variable because two calls must reach the same object: `Reset` has to bring
         // the 7 down to the 0 that is read next.
         const Expose tally = TypeOf("Tally").New(7);
         tally.Call("Reset");
         return tally.Get("Count");
       },
       "0", "int32"},
      {"generic method by type argument", [] { return TypeOf("Counter").New(6).Call<int>("Convert"); }, "6", "int32"},
      {"the other instantiation", [] { return TypeOf("Counter").New(6).Call<std::string>("Convert"); }, "6", "string"},
      {"function of the type taking the value first", [] { return TypeOf("Counter").New(3).Call("Twice", 2); }, "12",
       "int32"},
      {"extension function", [] { return TypeOf("Counter").New(3, "gold").Call("Labelled", "x-"); }, "x-gold",
       "string"},
      {"record field", [] { return TypeOf("Stats").New().Get("wins"); }, "0", "int32"},
      {"string length", [] { return Expose::FromObject("four").Get("Length"); }, "4", "int32"},
      {"list count",
       [] {
         return Expose::FromObject(std::vector<int>{1, 2, 3}).Get("Count");
       },
       "3", "int32"},
      {"list indexer",
       [] {
         // Indexes count from zero, so 1 gives the second element, 2.
         return Expose::FromObject(std::vector<int>{1, 2, 3}).GetAt(1);
       },
       "2", "int32"},
      {"a name that is no member reads the dictionary entry",
       [] {
         return Expose::FromObject(std::map<std::string, int>{{"gold", 12}}).Get("gold");
       },
       "12", "int32"},
  };
  for (const AccessCase& c : cases) {
    SCOPED_TRACE(c.what);
    const Expose result = c.access();
    EXPECT_EQ(result.ToString(), c.text);
    // The text alone is not enough: both `Convert` rows read "6", and the type name shows whether
    // the `int` or the string instantiation ran.
    EXPECT_EQ(result.Type()->Name(), c.type);
  }
}

TEST_F(ExposeTest, SetWritesPropertiesFieldsAndIndexerEntries) {
  const Expose counter = TypeOf("Counter").New(1);
  counter.Set("Count", 9);
  // The argument is itself a wrapper, and the field must receive the string inside it.
  counter.Set("label", Expose::FromObject(std::string("wrapped")));
  // Read from the C++ object and not through `Get`, so a matching error in reading and writing
  // cannot hide.
  EXPECT_EQ(counter.As<Counter>()->count, 9);
  EXPECT_EQ(counter.As<Counter>()->label, "wrapped");

  const Expose stats = TypeOf("Stats").New();
  stats.Set("best", 2.5f);
  // 2.5 has an exact binary form, so comparing floats with `==` is sound here.
  EXPECT_EQ(stats.As<Stats>()->best, 2.5f);

  const Expose purse = Expose::FromObject(std::map<std::string, int>{});
  purse.Set("gold", 7);  // no such property or field: stored through the indexer, and no error
  EXPECT_EQ(purse.Get("gold").ToString(), "7");
  // Members win over entries: "Count" reads the map's size, 1 after the single write, and does not
  // look for a key of that name.
  EXPECT_EQ(purse.Get("Count").ToString(), "1");

  const Expose list = Expose::FromObject(std::vector<std::string>{"a", "b"});
  // The index travels in a list of arguments. Index 1 replaces "b" with "z".
  list.SetAtWith({ExposedValue::Of(1)}, ExposedValue::Of(std::string("z")));
  EXPECT_EQ(list.GetAt(1).ToString(), "z");
}

TEST_F(ExposeTest, ADescribedComponentFieldReadsAndWritesThroughItsDescription) {
  engine::GameObject* object = engine::GameObject::Create("Holder");
  auto* badge = object->AddComponent<Badge>();
  engine::GameObject* other = engine::GameObject::Create("Other");
  const Expose wrapper = Expose::FromObject(badge);
  EXPECT_EQ(wrapper.Type()->Name(), "Badge");

  wrapper.Set("stars", 3);
  wrapper.Set("title", "Gold");
  wrapper.Set("anchor", other->GetTransform());
  EXPECT_EQ(badge->stars, 3);
  EXPECT_EQ(badge->title, "Gold");
  EXPECT_EQ(wrapper.Get("anchor").As<engine::Transform>(), other->GetTransform());
  EXPECT_EQ(wrapper.Get("stars").ToString(), "3");

  // A value of the wrong type is refused and the field keeps what it held.
  EXPECT_THROW(wrapper.Set("stars", "many"), ExposeCastError);
  EXPECT_THROW(wrapper.Set("anchor", badge), ExposeCastError);
  EXPECT_EQ(badge->stars, 3);
  EXPECT_EQ(badge->anchor.Get(), other->GetTransform());

  engine::Object::DestroyImmediate(object);
  // Destroying the object takes its component along. `badge` must not be used from here on, while
  // the wrapper notices and reads as empty.
  EXPECT_TRUE(wrapper.Value().Empty());
}

TEST_F(ExposeTest, DelegateFieldsCallEveryFunctionInOrderAndGiveTheLastResult) {
  Counter counter;
  std::vector<int> calls;
  counter.onStep.push_back([&calls](int step) {
    calls.push_back(step);
    return step * 10;
  });
  counter.onStep.push_back([&calls](int step) {
    calls.push_back(step + 1);
    return step * 100;
  });
  // With step 2, the first function records 2 and returns 20, the second records 3 and returns
  // 200. Both run, and only the 200 comes back.
  const Expose result = Expose::FromObject(counter).Call("onStep", 2);
  EXPECT_EQ(result.ToString(), "200");
  EXPECT_EQ(calls, (std::vector<int>{2, 3}));
}

TEST_F(ExposeTest, MissingMembersNameTheClassAndTheMember) {
  struct MissingCase {
    const char* what;
    std::function<void()> access;
    const char* className;
    const char* member;
  };
  // A call whose arguments fit no overload is reported like an unknown name. Constructor errors
  // differ in form: they give the full C++ class name and the argument types, as in
  // `.ctor(std::string, std::int32_t)`, and an empty argument, having no type of its own, is
  // listed as `object`.
  const std::vector<MissingCase> cases = {
      {"get", [] { TypeOf("Counter").New().Get("Nothing"); }, "Counter", "Nothing"},
      {"set", [] { TypeOf("Counter").New().Set("Nothing", 1); }, "Counter", "Nothing"},
      {"call", [] { TypeOf("Counter").New().Call("Nothing"); }, "Counter", "Nothing"},
      {"a C++ method that was never listed", [] { TypeOf("Counter").New().Call("Hidden"); }, "Counter", "Hidden"},
      {"call with too many arguments", [] { TypeOf("Counter").New().Call("Add", 1, 2); }, "Counter", "Add"},
      {"call with arguments of other types", [] { TypeOf("Counter").New().Call("Add", "one"); }, "Counter", "Add"},
      {"instance member on the type", [] { TypeOf("Counter").Get("Count"); }, "Counter", "Count"},
      {"generic method without that instantiation", [] { TypeOf("Counter").New().Call<double>("Convert"); }, "Counter",
       "Convert"},
      {"indexer", [] { TypeOf("Counter").New().GetAt(0); }, "Counter", "Indexer"},
      {"dictionary entry that is missing", [] { Expose::FromObject(std::map<std::string, int>{}).Get("gold"); },
       "Dictionary<string, int32>", "gold"},
      {"constructor", [] { TypeOf("Counter").New("x", 1); }, "expose_tests::Counter",
       ".ctor(std::string, std::int32_t)"},
      {"constructor with an empty argument", [] { TypeOf("Counter").New(ExposedValue()); }, "expose_tests::Counter",
       ".ctor(object)"},
  };
  for (const MissingCase& c : cases) {
    SCOPED_TRACE(c.what);
    try {
      c.access();
      // A non-fatal failure, so the remaining rows still run.
      ADD_FAILURE() << "nothing thrown";
    } catch (const MissingMemberError& error) {
      EXPECT_EQ(error.ClassName(), c.className);
      EXPECT_EQ(error.MemberName(), c.member);
    }
  }
}

TEST_F(ExposeTest, WhatAnInvokedFunctionThrowsReachesTheCaller) {
  const Expose counter = TypeOf("Counter").New();
  // The exception arrives with its own type and text, not wrapped in one of the `Expose` errors.
  EXPECT_EQ(MessageOf<std::runtime_error>([&] { counter.Call("Fail"); }), "counter jammed");
  // The `float` instantiation is registered and throws when run, unlike the `double` one, which is
  // reported as a missing member.
  EXPECT_EQ(MessageOf<std::runtime_error>([&] { counter.Call<float>("Convert"); }), "no floats");
  // `Doubled` is found but cannot be written, so the error is about the argument and not about a
  // missing member.
  EXPECT_THROW(counter.Set("Doubled", 4), ExposeArgumentError);  // read-only
}

TEST_F(ExposeTest, TypesAreFoundByRegistryFullAndShortName) {
  const ExposedType* alpha = Expose::GetType("AlphaGadget");
  ASSERT_NE(alpha, nullptr);
  EXPECT_EQ(alpha->FullName(), "expose_tests::alpha::Gadget");
  // Compares pointers: a type has one descriptor, whichever of its names led to it. Code may
  // therefore compare types by address.
  EXPECT_EQ(Expose::GetType("expose_tests::alpha::Gadget"), alpha);
  EXPECT_EQ(Expose::GetType("Counter"), Expose::GetType("expose_tests::Counter"));
  EXPECT_EQ(Expose::GetType("int32"), Expose::GetType("std::int32_t"));
  // An unknown name gives null and does not throw, so callers have to check the result.
  EXPECT_EQ(Expose::GetType("Nowhere"), nullptr);
  // A class outside any namespace is listed twice under one name, which must not make it ambiguous.
  ASSERT_NE(Expose::GetType("ExposeGlobalProbe"), nullptr);
  EXPECT_NE(Expose::GetType("bool"), nullptr);
  // Unlike an unknown name, a short name shared by several types throws, as picking one would be
  // arbitrary. The registry name and the full name used above still find the right class.
  EXPECT_EQ(MessageOf<AmbiguousTypeError>([] { Expose::GetType("Gadget"); }),
            "Type 'Gadget' is ambigous. Use full name or assembly qualified name.");
}

TEST_F(ExposeTest, GenericTypesCloseFromTheirDefinition) {
  // Without arguments the name gives the open definition, which has to be closed with an element
  // type before it describes a usable list.
  const ExposedType* list = Expose::GetType("List");
  const ExposedType* int32 = Expose::GetType("int32");
  // The definition comes first and its type arguments follow in order. The lookup by names below
  // keeps the same order.
  const std::vector<const ExposedType*> listOfInt{list, int32};
  EXPECT_EQ(Expose::GetType(std::span<const ExposedType* const>(listOfInt))->Name(), "List<int32>");
  const std::vector<std::string> names{"Dictionary", "string", "double"};
  EXPECT_EQ(Expose::GetType(std::span<const std::string>(names))->Name(), "Dictionary<string, double>");
  const std::vector<const ExposedType*> argument{int32};
  // `Add` on a list returns nothing, and an empty result has the type `object`.
  EXPECT_EQ(Expose::FromType(list, argument)->New().Call("Add", 4).Type()->Name(), "object");

  struct BadList {
    std::vector<const ExposedType*> types;
    const char* message;
  };
  // One row for each way the input can be short: no types at all, a definition without its
  // argument, and a first type that is not a generic definition.
  const std::vector<BadList> bad = {
      {{}, "Requires one or more Type objects (Parameter 'genericTypes')"},
      {{list}, "Missing generic type parameter (Parameter 'genericTypes')"},
      {{int32, int32}, "Missing generic type definition (Parameter 'genericTypes')"},
  };
  for (const BadList& b : bad) {
    SCOPED_TRACE(b.message);
    EXPECT_EQ(MessageOf<ExposeArgumentError>([&] { Expose::GetType(std::span<const ExposedType* const>(b.types)); }),
              b.message);
  }
  // A null type gives an empty optional, not an exception.
  EXPECT_FALSE(Expose::FromType(nullptr).has_value());
}

TEST_F(ExposeTest, IsWalksBasesAndMatchesOpenDefinitions) {
  struct IsCase {
    const char* actual;
    const char* expected;
    bool is;
  };
  // The relation runs from derived to base and not back, and a closed list matches its open
  // definition. Number types are not related by width: `int32` is not an `int64`, though its
  // values would fit.
  const std::vector<IsCase> cases = {
      {"Tally", "Counter", true},    {"Counter", "Tally", false},          {"Tally", "object", true},
      {"List<int32>", "List", true}, {"List<int32>", "Dictionary", false}, {"int32", "int64", false},
      {"object", "int32", false},    {"Counter", "Counter", true},
  };
  for (const IsCase& c : cases) {
    SCOPED_TRACE(std::string(c.actual) + " is " + c.expected);
    EXPECT_EQ(Expose::Is(TypeNamed(c.actual), TypeNamed(c.expected)), c.is);
  }
}

TEST_F(ExposeTest, EnumerationWrapsEachElement) {
  std::vector<std::string> texts;
  for (const Expose& element : Expose::FromObject(std::vector<int>{4, 5}).Elements())
    texts.push_back(element.ToString());
  // A map is enumerated as entries with `Key` and `Value` members, so the single pair reads as
  // "a=1".
  for (const Expose& entry : Expose::FromObject(std::map<std::string, int>{{"a", 1}}).Elements())
    texts.push_back(entry.Get("Key").ToString() + "=" + entry.Get("Value").ToString());
  EXPECT_EQ(texts, (std::vector<std::string>{"4", "5", "a=1"}));
  // A value that cannot be enumerated gives no elements and raises no error.
  EXPECT_TRUE(TypeOf("Counter").New().Elements().empty());
}

TEST_F(ExposeTest, EqualityComparisonAndArithmetic) {
  const Expose two = Expose::FromObject(2);
  EXPECT_TRUE(two == 2.0);  // through the decimal step
  // The plain value stands on the left here, which needs an operator of its own. The comparisons
  // below test both sides in the same way.
  EXPECT_TRUE(2.0 == two);
  EXPECT_FALSE(two != 2);
  EXPECT_TRUE(two >= 2);
  EXPECT_TRUE(2 >= two);
  EXPECT_TRUE(two <= 2);
  EXPECT_TRUE(2 <= two);
  EXPECT_TRUE(3 > two);
  EXPECT_TRUE(two < 2.5);
  EXPECT_FALSE(two > 2);
  // Text on either side turns `+` into joining, so the number is appended as its digits and not
  // added.
  EXPECT_EQ((Expose::FromObject("score ") + 5).ToString(), "score 5");
  EXPECT_EQ((5 + Expose::FromObject(" coins")).ToString(), "5 coins");
  // As doubles, 0.1 + 0.2 gives 0.30000000000000004. The sum is exactly 0.3 because it is worked
  // out in decimal.
  EXPECT_EQ((Expose::FromObject(0.1) + 0.2).As<Decimal>(), Decimal("0.3"));
  EXPECT_EQ((Expose::FromObject(5) - 2.5).ToString(), "2.5");
  EXPECT_TRUE(Expose::FromObject(std::string("a")) < std::string("b"));  // the value's own ordering

  const Expose three = TypeOf("Counter").New(3);
  const Expose four = TypeOf("Counter").New(4);
  // The right side is a separate object with the same count, so the equality comes from the
  // class's operator and not from identity.
  EXPECT_TRUE(three == TypeOf("Counter").New(3));  // op_Equality
  EXPECT_FALSE(three == four);
  EXPECT_TRUE(four > three);  // op_GreaterThan
  EXPECT_TRUE(three < four);
  // The result is again a `Counter`, with 3 + 4 = 7 in it, so its members can be read by name.
  EXPECT_EQ((three + four).Get("Count").ToString(), "7");  // op_Addition
  EXPECT_EQ((four - three).Get("Count").ToString(), "1");
  EXPECT_TRUE((three - "x").Value().Empty());  // no operator, not numbers: nothing

  const Expose nothing;
  // Two empty wrappers are equal, but an empty one differs from a wrapped number.
  EXPECT_TRUE(nothing == Expose());
  EXPECT_FALSE(nothing == two);
  // An empty value sorts before a present one and level with another empty one, so a comparison
  // with nothing gives an order and does not throw.
  EXPECT_EQ(Expose::Compare(ExposedValue(), ExposedValue::Of(1)), -1);
  EXPECT_EQ(Expose::Compare(ExposedValue::Of(1), ExposedValue()), 1);
  EXPECT_EQ(Expose::Compare(ExposedValue(), ExposedValue()), 0);
  // A number and a text are not equal even when both read "1".
  EXPECT_EQ(Expose::Compare(ExposedValue::Of(1), ExposedValue::Of("1")), -1);
}

TEST_F(ExposeTest, NumberConversionsReadTheNumbersText) {
  // Conversion goes by the number's text, so the width of the source type does not matter as long
  // as the text fits the target.
  EXPECT_EQ(Expose::ToInt(Expose::FromObject(std::int64_t{12})), 12);
  EXPECT_EQ(Expose::ToDecimal(Expose::FromObject(2.5f)), Decimal("2.5"));
  EXPECT_TRUE(Expose::IsNumber(Expose::FromObject(std::uint8_t{1})));
  // A `bool` is not counted as a number, although C++ would convert it to one.
  EXPECT_FALSE(Expose::IsNumber(Expose::FromObject(true)));
  // 1.5 is refused, not cut to 1, because its text is no integer. The message gives the value, its
  // type in brackets and the target type.
  EXPECT_EQ(MessageOf<ExposeCastError>([] { Expose::ToInt(Expose::FromObject(1.5)); }),
            "1.5 (double) can not cast to std::int32_t.");
  EXPECT_EQ(MessageOf<ExposeCastError>([] { Expose::ToDecimal(Expose::FromObject("ten")); }),
            "ten (std::string) can not cast to Corvane::Utils::Decimal.");
  // An empty wrapper is written as "null" in this message, while its own `ToString()` gives
  // "object".
  EXPECT_EQ(MessageOf<ExposeCastError>([] { Expose::ToInt(Expose()); }), "null (object) can not cast to std::int32_t.");
}

TEST_F(ExposeTest, ValuesReadBackAsTheirTypeOrNothing) {
  // An absent value gives an empty optional, whereas a value of another type throws, so a caller
  // can tell the two apart.
  EXPECT_EQ(Expose().As<int>(), std::nullopt);
  EXPECT_EQ(Expose::FromObject(3).As<int>(), 3);
  EXPECT_THROW(Expose::FromObject(3).As<std::string>(), ExposeCastError);
  EXPECT_EQ(Expose().GetHashCode(), 0U);
  // Two separate wrappers of equal values must hash alike, or they could not serve as keys in a
  // hash table.
  EXPECT_EQ(Expose::FromObject(3).GetHashCode(), Expose::FromObject(3).GetHashCode());
  EXPECT_EQ(Expose().ToString(), "object");
  // A wrapper of a type prints the full type name, while a wrapped `Counter` prints its own text,
  // such as "Counter 0".
  EXPECT_EQ(TypeOf("Counter").ToString(), "expose_tests::Counter");
  EXPECT_EQ(Expose::FromObject(Stats()).ToString(), "expose_tests::Stats");
}

}  // namespace
}  // namespace expose_tests
