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
  auto* circle = object->AddComponent<Circle>();
  auto* shape = object->AddComponent<Shape>();
  auto* button = object->AddComponent<Button>();

  EXPECT_EQ(object->GetComponent<Shape>(), circle) << "by base class, in component order";
  EXPECT_EQ(object->GetComponent<Circle>(), circle);
  EXPECT_EQ(object->GetComponent<Tappable>(), button) << "by an interface that is no component";
  EXPECT_EQ(object->GetComponent<engine::Behaviour>(), circle);
  EXPECT_EQ(object->GetComponent<engine::Component>(), object->GetTransform());
  EXPECT_EQ(object->GetComponents<Shape>(), (std::vector<Shape*>{circle, shape}));
  EXPECT_EQ(GameObject::Create("b")->GetComponent<Shape>(), nullptr);
  EXPECT_EQ(shape->GetComponent<Tappable>(), button) << "through a component of the object";
}

TEST_F(ComponentLookupTest, AnAnswerFollowsComponentsAddedAndRemoved) {
  GameObject* object = GameObject::Create("a");
  EXPECT_EQ(object->GetComponent<Shape>(), nullptr);
  EXPECT_EQ(object->GetComponent<Tappable>(), nullptr);

  auto* shape = object->AddComponent<Shape>();
  auto* circle = object->AddComponent<Circle>();
  EXPECT_EQ(object->GetComponent<Shape>(), shape);
  EXPECT_EQ(object->GetComponent<Circle>(), circle);

  engine::Object::Destroy(shape);
  EXPECT_EQ(object->GetComponent<Shape>(), shape) << "kept until the end of the frame";
  Step();
  EXPECT_EQ(object->GetComponent<Shape>(), circle);

  engine::Object::DestroyImmediate(circle);
  EXPECT_EQ(object->GetComponent<Shape>(), nullptr);
  EXPECT_EQ(object->GetComponent<Circle>(), nullptr);

  auto* button = object->AddComponent<Button>();
  Tappable* found = nullptr;
  EXPECT_TRUE(object->TryGetComponent(found));
  EXPECT_EQ(found, button);
}

}  // namespace
