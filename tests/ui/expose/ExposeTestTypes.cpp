/*
 * Fills a type registry with small sample classes and, for some of them, a table of constructors,
 * properties and methods that can be called by name. Each table is chained on Exposed<T>, closed
 * by Members() and handed to With() on the registration. Some entries throw std::runtime_error, so
 * callers meet failures as well as results.
 */
#include "ExposeTestTypes.h"

#include <string>

#include "engine/assets/TypeRegistry.h"
#include "ui/expose/Exposed.h"

namespace expose_tests {

using Corvane::Utils::Exposed;
using Corvane::Utils::ExposedMembers;

void RegisterExposeTestTypes(engine::TypeRegistry& registry) {
  // Convert is listed three times and told apart only by its type argument. For a count of 3,
  // Doubled gives 6 and Twice with times 2 gives 12, because the lambda doubles before it
  // multiplies.
  registry.Register<Counter>("Counter").With(
      Exposed<Counter>()
          .Constructor<>()
          .Constructor<int>()
          .Constructor<int, std::string>()
          .Property("Count", &Counter::Count, &Counter::SetCount)
          .Property("label", &Counter::label, &Counter::label)
          .Property("Doubled", [](const Counter& c) { return c.count * 2; })
          .StaticProperty("Unit", [] { return Counter(1); })
          .Method("Add", &Counter::Add)
          .Method("Fail", [](Counter&) -> int { throw std::runtime_error("counter jammed"); })
          .GenericMethod<int>("Convert", [](const Counter& c) { return c.count; })
          .GenericMethod<std::string>("Convert", [](const Counter& c) { return std::to_string(c.count); })
          .GenericMethod<float>("Convert", [](const Counter&) -> float { throw std::runtime_error("no floats"); })
          .StaticMethod("Twice", [](const Counter& c, int times) { return c.count * 2 * times; })
          .StaticMethod("op_Equality", [](const Counter& a, const Counter& b) { return a.count == b.count; })
          .StaticMethod("op_Addition", [](const Counter& a, const Counter& b) { return Counter(a.count + b.count); })
          .StaticMethod("op_Subtraction", [](const Counter& a, const Counter& b) { return Counter(a.count - b.count); })
          .StaticMethod("op_GreaterThan", [](const Counter& a, const Counter& b) { return a.count > b.count; })
          .StaticMethod("op_LessThan", [](const Counter& a, const Counter& b) { return a.count < b.count; })
          .DelegateField("onStep", &Counter::onStep)
          .Members());
  // Counter is named as the base twice, once for the registration and once for the exposed table.
  // Tally inherits all of Counter's constructors that take arguments, but only the int one is
  // listed.
  registry.Register<Tally>("Tally").Base<Counter>().With(
      Exposed<Tally>().Base<Counter>().Constructor<int>().Method("Reset", &Tally::Reset).Members());
  registry.Register<Stats>().With(Exposed<Stats>().Constructor<>().Members());
  registry.Register<Badge>();
  // Both classes are called Gadget, so explicit names keep the two entries apart.
  registry.Register<alpha::Gadget>("AlphaGadget");
  registry.Register<beta::Gadget>("BetaGadget");
  // Functions that extend Counter, declared by a class of their own.
  struct CounterExtensions {};
  registry.Register<CounterExtensions>("CounterExtensions")
      .With(Exposed<CounterExtensions>()
                .Extension<Counter>("Labelled",
                                    [](const Counter& c, const std::string& prefix) { return prefix + c.label; })
                .Members());
  registry.Register<ExposeGlobalProbe>("ExposeGlobalProbe");
}

}  // namespace expose_tests
