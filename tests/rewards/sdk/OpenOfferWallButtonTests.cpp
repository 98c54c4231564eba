#include <gtest/gtest.h>

#include "ZentavoFixture.h"
#include "engine/core/GameObject.h"
#include "rewards/offerwall/OpenOfferWallButton.h"

namespace rewards_tests {
namespace {

// No module of the product offers an external offer wall, so its button goes once the modules are up.
TEST_F(ZentavoFixture, TheOfferWallButtonHidesItselfWithoutAnOfferWall) {
  engine::GameObject* button = engine::GameObject::Create("OpenOfferWall");
  button->AddComponent<Corvane::FyberManager::OpenOfferWallButton>();
  Step();
  EXPECT_TRUE(button->ActiveSelf()) << "the modules are not up yet";
  StartReady();
  Step();
  EXPECT_FALSE(button->ActiveSelf());
}

}  // namespace
}  // namespace rewards_tests
