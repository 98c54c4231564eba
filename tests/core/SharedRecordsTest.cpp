/*
 * Pins the exact JSON text of two shared records, so renaming, reordering or adding a serialised
 * field, or changing a default, fails here.
 */
#include "core/shareddata/AchievementConfig.h"
#include "core/shareddata/OfferData.h"
#include "core/shareddata/QuestConfig.h"
#include "engine/json/JsonUtility.h"

#include <gtest/gtest.h>

using namespace Corvane::SharedData;

// The shared records travel as JSON through the local cache, title data and server calls: base fields first, in
// declaration order.
TEST(SharedRecordsTest, JsonFormsKeepTheBaseFirstAndTheDeclarationOrder) {
  QuestConfig quest;
  quest.id = "q1";
  quest.targetAmount = 3;
  quest.questsToUnlock = {"q2"};
  // Only three fields were set; the rest show the defaults, which are written out rather than left
  // out. An unset icon appears as an object whose Path is the string "null", not as a JSON null.
  EXPECT_EQ(engine::JsonUtility::ToJson(quest),
            R"({"id":"q1","titleKey":"","descriptionKey":"","icon":{"Path":"null"},"targetAmount":3,)"
            R"("autoStart":false,"questsToUnlock":["q2"],"repeatable":false,"cooldownHours":0,"reward":0})");

  EXPECT_EQ(AchievementConfig().steps.size(), 1u) << "a new configuration holds one step";

  OfferData offer;
  offer.config.id = "o1";
  offer.data.startTimestamp = 1700000000;
  // The two nested records each have an id, and setting the one in config leaves the one in data
  // empty.
  EXPECT_EQ(engine::JsonUtility::ToJson(offer),
            R"({"config":{"title":"","id":"o1","titleId":"","hoursLimit":0,"reward":0,"iconUrl":"","storeUrl":"",)"
            R"("desc":""},"data":{"id":"","titleId":"","completed":false,"claimed":false,)"
            R"("startTimestamp":1700000000,"deleted":false}})");
}
