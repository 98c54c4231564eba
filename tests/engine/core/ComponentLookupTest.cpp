/*
 * Checks how a GameObject finds its components by class, base class or plain interface, and how
 * objects report their kind. The small types at the top differ only in what they derive from,
 * which gives each lookup a known right answer. The tests add and remove them on objects and
 * compare the results with the pointers AddComponent returned, or with dynamic_cast. Lookup goes
 * by component order, so the order of the AddComponent calls is part of each expectation.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "support/EngineFixture.h"

using engine::GameObject;

namespace {

/// An interface that is not a component.
class Tappable {
 public:
  virtual ~Tappable() = default;
  virtual int Taps() const = 0;
};

struct Shape : engine::Behaviour {
  ENGINE_TYPE(Shape)
};

struct Circle : Shape {
  ENGINE_TYPE(Circle)
};

struct Button : engine::Behaviour, Tappable {
  ENGINE_TYPE(Button)
  int Taps() const override { return 1; }
};

class ComponentLookupTest : public testing_support::EngineFixture {};

TEST_F(ComponentLookupTest, FindsTheFirstComponentOfATypeOrOfOneDerivedFromIt) {
  GameObject* object = GameObject::Create("a");
  // The derived Circle goes in before the plain Shape, so a search that preferred an exact class
  // match would return the wrong one.
  auto* circle = object->AddComponent<Circle>();
  auto* shape = object->AddComponent<Shape>();
  auto* button = object->AddComponent<Button>();

  EXPECT_EQ(object->GetComponent<Shape>(), circle) << "by base class, in component order";
  EXPECT_EQ(object->GetComponent<Circle>(), circle);
  EXPECT_EQ(object->GetComponent<Tappable>(), button) << "by an interface that is no component";
  EXPECT_EQ(object->GetComponent<engine::Behaviour>(), circle);
  // The transform comes ahead of the added components, so asking for the common base class finds
  // it first.
  EXPECT_EQ(object->GetComponent<engine::Component>(), object->GetTransform());
  EXPECT_EQ(object->GetComponents<Shape>(), (std::vector<Shape*>{circle, shape}));
  EXPECT_EQ(GameObject::Create("b")->GetComponent<Shape>(), nullptr);
  EXPECT_EQ(shape->GetComponent<Tappable>(), button) << "through a component of the object";
}

TEST_F(ComponentLookupTest, AnAnswerFollowsComponentsAddedAndRemoved) {
  GameObject* object = GameObject::Create("a");
  // Asking before anything is added matters: if the empty answer were remembered, the lookups
  // after AddComponent would still return null.
  EXPECT_EQ(object->GetComponent<Shape>(), nullptr);
  EXPECT_EQ(object->GetComponent<Tappable>(), nullptr);

  auto* shape = object->AddComponent<Shape>();
  auto* circle = object->AddComponent<Circle>();
  EXPECT_EQ(object->GetComponent<Shape>(), shape);
  EXPECT_EQ(object->GetComponent<Circle>(), circle);

  // Destroy only marks the shape, and it stays findable until Step ends the frame.
  // DestroyImmediate below takes effect without a Step.
  engine::Object::Destroy(shape);
  EXPECT_EQ(object->GetComponent<Shape>(), shape) << "kept until the end of the frame";
  Step();
  EXPECT_EQ(object->GetComponent<Shape>(), circle);

  engine::Object::DestroyImmediate(circle);
  EXPECT_EQ(object->GetComponent<Shape>(), nullptr);
  EXPECT_EQ(object->GetComponent<Circle>(), nullptr);

  auto* button = object->AddComponent<Button>();
  // The pointer's type selects what is searched for, and the call fills it in when it returns
  // true.
  Tappable* found = nullptr;
  EXPECT_TRUE(object->TryGetComponent(found));
  EXPECT_EQ(found, button);
}

}  // namespace

namespace {

// Derives from Component directly, which makes it the case of a component that is neither a
// behaviour nor a transform.
struct Label : engine::Component {
  ENGINE_TYPE(Label)
};
struct RoundTransform : engine::Transform {
  ENGINE_TYPE(RoundTransform)
};
// Takes the base constructor with the HearsChanges tag, a second way to construct a transform that
// must record the same kind.
struct ListeningTransform : engine::Transform {
  ENGINE_TYPE(ListeningTransform)
  ListeningTransform() : Transform(HearsChanges{}) {}
};

// The engine tells objects apart by the kind each records at construction: every kind must say what a dynamic_cast
// says, including for classes derived twice and for a behaviour that also implements an interface.
TEST_F(ComponentLookupTest, AnObjectsKindIsWhatItsClassIs) {
  GameObject* object = GameObject::Create("plain");
  GameObject* round = GameObject::Create<RoundTransform>("round");
  GameObject* listening = GameObject::Create<ListeningTransform>("listening");
  // Mixes game objects and transforms, both plain and derived, so that each kind check below meets
  // matching and non-matching objects.
  std::vector<engine::Object*> all{object, round, object->GetTransform(), round->GetTransform(),
                                   listening->GetTransform()};
  // The casts give the braced list a single element type, which the loop needs to deduce it.
  for (engine::Component* component : {static_cast<engine::Component*>(object->AddComponent<Circle>()),
                                       static_cast<engine::Component*>(object->AddComponent<Button>()),
                                       static_cast<engine::Component*>(object->AddComponent<Label>())}) {
    all.push_back(component);
  }
  for (engine::Object* each : all) {
    // Null for the game objects in the list, so AsBehaviour is also tried with null there and must
    // agree with the failed cast to Behaviour.
    auto* component = dynamic_cast<engine::Component*>(each);
    EXPECT_EQ(each->IsComponentKind(), component != nullptr);
    EXPECT_EQ(each->GetKind() == engine::Object::Kind::GameObject, dynamic_cast<GameObject*>(each) != nullptr);
    EXPECT_EQ(each->GetKind() == engine::Object::Kind::Transform, dynamic_cast<engine::Transform*>(each) != nullptr);
    EXPECT_EQ(engine::AsBehaviour(component), dynamic_cast<engine::Behaviour*>(each));
  }
  EXPECT_EQ(engine::AsBehaviour(nullptr), nullptr);

  // A component's name is its object's, read and written through it.
  auto* label = object->GetComponent<Label>();
  label->SetName("renamed");
  EXPECT_EQ(object->Name(), "renamed");
  EXPECT_EQ(object->GetTransform()->Name(), "renamed");

  // A second transform is refused whatever its class, one that hears changes included.
  object->AddComponent(std::make_unique<RoundTransform>());
  object->AddComponent(std::make_unique<ListeningTransform>());
  EXPECT_EQ(object->GetComponents<engine::Transform>().size(), 1u);
}

}  // namespace
