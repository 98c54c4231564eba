/*
 * Registers small service and component classes in a TypeRegistry and checks what the registry can
 * then tell about them and build from them. Registration comes first in each test, with a base
 * before its derived class, and lookups by name, C++ type or live instance must then agree on the
 * same entry. From an entry the tests go on to bases, interfaces, traits and factories. Each test
 * owns a local registry, so the state that can outlive a test is the current-registry pointer,
 * which the last test sets and clears again.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/assets/EngineTypes.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/Behaviour.h"

namespace {

using engine::TypeRegistry;

// The virtual destructor lets a unique_ptr<IService> delete whatever class a factory made, and
// makes the dynamic_cast on the result possible.
struct IService {
  virtual ~IService() = default;
};
struct IWallet : IService {};
// Unrelated to IService, so WalletService can have it only through its own declaration and
// ServiceBase must not report it.
struct IAds {
  virtual ~IAds() = default;
};

// A trait that carries data: the tests read modules back to see that the value given to With() was
// stored.
struct DependsOn {
  std::vector<std::string> modules;
};
// An empty trait, where being present is the whole information.
struct DefaultModule {};

class ServiceBase : public IWallet {
 public:
  static constexpr std::string_view kTypeName = "ServiceBase";
};
class WalletService : public ServiceBase, public IAds {
 public:
  // Without its own kTypeName this class would inherit "ServiceBase" from its base, and two
  // classes would then offer the same name.
  static constexpr std::string_view kTypeName = "WalletService";
};
class PlainService : public IService {
 public:
  static constexpr std::string_view kTypeName = "PlainService";
};

class Mover : public engine::Behaviour {
  ENGINE_TYPE(Mover)
  void Update() override {}
};
// The pure virtual method means no instance can exist. The class can still be registered, but its
// entry must offer no factory.
class AbstractPart : public engine::Behaviour {
  ENGINE_TYPE(AbstractPart)
  virtual void Must() = 0;
};

TEST(TypeRegistryTest, KeepsOrderBasesInterfacesAndTraits) {
  TypeRegistry registry;
  engine::EngineTypes::Register(registry);
  // Both interfaces are listed by hand, although IWallet already derives from IService. The lookup
  // by IService further down counts on that second entry.
  registry.Register<ServiceBase>().Implements<IWallet, IService>().With(DependsOn{{"ITimer"}}).With(DefaultModule{});
  registry.Register<PlainService>().Implements<IService>().Creates<IService>();
  // ServiceBase must already be registered when Base() names it. Only IAds is declared here, so
  // IWallet and IService have to be reached through the base.
  registry.Register<WalletService>().Base<ServiceBase>().Implements<IAds>().Creates<IService>();
  registry.Register<Mover>();
  registry.Register<AbstractPart>();

  std::vector<std::string> names;
  for (const auto* entry : registry.Entries()) names.push_back(entry->Name());
  // Entries come back in registration order, not sorted by name. EngineTypes went first, so its
  // Transform leads the list.
  EXPECT_EQ(names, (std::vector<std::string>{"Transform", "ServiceBase", "PlainService", "WalletService", "Mover",
                                             "AbstractPart"}));

  const auto& wallet = *registry.Find("WalletService");
  // Lookup by name and by C++ type must give the very same entry, which is why addresses are
  // compared and not names.
  EXPECT_EQ(registry.Find<WalletService>(), &wallet);
  EXPECT_EQ(wallet.Base(), registry.Find<ServiceBase>());
  EXPECT_TRUE(registry.Implements<IWallet>(wallet)) << "declared on its base";
  EXPECT_TRUE(registry.Implements<IAds>(wallet));
  EXPECT_FALSE(registry.Implements<IAds>(*registry.Find("ServiceBase")));
  std::vector<std::string> services;
  for (const auto* entry : registry.TypesImplementing(typeid(IService))) services.push_back(entry->Name());
  // WalletService is listed although it never declared IService itself, and the order is again
  // that of registration.
  EXPECT_EQ(services, (std::vector<std::string>{"ServiceBase", "PlainService", "WalletService"}));
  EXPECT_TRUE(TypeRegistry::IsA(wallet, *registry.Find("ServiceBase")));
  EXPECT_FALSE(TypeRegistry::IsA(*registry.Find("ServiceBase"), wallet));

  // The nearest declaration wins: WalletService declares none, its base does.
  ASSERT_NE(registry.FindTrait<DependsOn>(wallet), nullptr);
  EXPECT_EQ(registry.FindTrait<DependsOn>(wallet)->modules, std::vector<std::string>{"ITimer"});
  EXPECT_NE(registry.FindTrait<DefaultModule>(wallet), nullptr);
  EXPECT_EQ(registry.FindTrait<DependsOn>(*registry.Find("PlainService")), nullptr);
  // OwnTrait looks at the class alone, while FindTrait climbs to the base. The same trait is
  // therefore null here and found above.
  EXPECT_EQ(wallet.OwnTrait<DependsOn>(), nullptr);

  // Factories: components and transforms by registration, other classes when asked for.
  std::unique_ptr<IService> made = wallet.Create<IService>();
  // The pointer is an IService, so the cast is what proves that the derived class was built and
  // not its base.
  EXPECT_NE(dynamic_cast<WalletService*>(made.get()), nullptr);
  // ServiceBase was registered without Creates(), so asking for an instance gives null and does
  // not throw.
  EXPECT_EQ(registry.Find("ServiceBase")->Create<IService>(), nullptr);
  EXPECT_TRUE(registry.Find("Mover")->IsComponent());
  const std::unique_ptr<engine::Component> mover = registry.Find("Mover")->Create<engine::Component>();
  ASSERT_NE(dynamic_cast<Mover*>(mover.get()), nullptr);
  EXPECT_EQ(static_cast<Mover&>(*mover).OverriddenHooks(), engine::HooksOverriddenBy<Mover>())
      << "made by name, a behaviour is still called only for the hooks its class overrides";
  EXPECT_FALSE(registry.Find("AbstractPart")->CanCreate<engine::Component>());
  EXPECT_TRUE(registry.Find("Transform")->IsTransform());
  EXPECT_EQ(registry.Find("Nope"), nullptr);
}

class FastMover : public Mover {
  ENGINE_TYPE(FastMover)
};
// Derives from Component directly, which gives the tests a component that is not a behaviour.
class Marker : public engine::Component {
  ENGINE_TYPE(Marker)
};

// Cloning finds each component's class from the instance, thousands of times: the answer is the instance's own class,
// never a base's or a look-alike's, and a class registered after a miss is found.
TEST(TypeRegistryTest, FindsTheClassOfAnInstanceAndItsFactory) {
  TypeRegistry registry;
  registry.Register<Mover>();
  registry.Register<FastMover>().Base<Mover>();
  const Mover mover;
  const FastMover fastMover;
  const Marker marker;
  // The second round repeats every question, so an answer remembered from the first, the miss for
  // Marker included, has to be right as well.
  for (int round = 0; round < 2; ++round) {
    EXPECT_EQ(registry.FindClassOf(mover), registry.Find<Mover>());
    // FastMover is also a Mover, so a search that accepted any matching base could return the
    // wrong entry here.
    EXPECT_EQ(registry.FindClassOf(fastMover), registry.Find<FastMover>());
    EXPECT_EQ(registry.FindClassOf(marker), nullptr);
  }
  // Marker has been missed twice by now. Registering it must replace that answer with the new
  // entry.
  registry.Register<Marker>();
  const TypeRegistry::Entry* markerEntry = registry.FindClassOf(marker);
  ASSERT_EQ(markerEntry, registry.Find<Marker>());

  const TypeRegistry::Entry& fast = *registry.FindClassOf(fastMover);
  EXPECT_TRUE(fast.CanCreateComponent());
  const std::unique_ptr<engine::Component> made = fast.CreateComponent();
  ASSERT_NE(dynamic_cast<FastMover*>(made.get()), nullptr);
  EXPECT_EQ(static_cast<FastMover&>(*made).OverriddenHooks(), engine::HooksOverriddenBy<FastMover>());
  EXPECT_TRUE(fast.IsBehaviour());
  EXPECT_FALSE(markerEntry->IsBehaviour());
  EXPECT_NE(markerEntry->CreateComponent(), nullptr);

  registry.Register<AbstractPart>();
  EXPECT_FALSE(registry.Find<AbstractPart>()->CanCreateComponent());
  // CreateComponent on a class that can't be built returns null, so a caller may test the result
  // instead of asking CanCreateComponent first.
  EXPECT_EQ(registry.Find<AbstractPart>()->CreateComponent(), nullptr);
}

TEST(TypeRegistryTest, RefusesAmbiguousOrOutOfOrderRegistration) {
  TypeRegistry registry;
  registry.Register<Mover>();
  // One class can't have two names, and in the next check one name can't serve two classes. Either
  // would make a lookup ambiguous.
  EXPECT_THROW(registry.Register<Mover>("Other"), std::logic_error);
  EXPECT_THROW(registry.Register<PlainService>("Mover"), std::logic_error);
  EXPECT_THROW(registry.Register<WalletService>().Base<ServiceBase>(), std::logic_error) << "base not registered yet";
  // Asking for the current registry before one is set throws, so this check has to come before
  // SetCurrent.
  EXPECT_THROW(TypeRegistry::Current(), std::logic_error);
  TypeRegistry::SetCurrent(&registry);
  EXPECT_EQ(&TypeRegistry::Current(), &registry);
  // The registry is a local variable, so the global pointer must be cleared before the test
  // returns and leaves it dangling.
  TypeRegistry::SetCurrent(nullptr);
}

}  // namespace
