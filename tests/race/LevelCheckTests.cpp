/*
 * Checks the level checker by feeding it small levels written to a temporary asset folder. A sound
 * base level is parsed afresh for each variant, changed by a small function, saved as JSON and
 * loaded back through the checker by its resource path. Table-driven tests then compare the
 * reported issues with the expected piece, component, field and message part. Two further tests
 * cover the unchanged level and levels that do not load. The resource root is process-wide state,
 * so the fixture points it at the temporary folder and back again.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "RaceFixture.h"
#include "engine/assets/Resources.h"
#include "engine/assets/TypeRegistry.h"
#include "packages/spline/SplineTypes.h"
#include "race/levelcheck/LevelCheck.h"

namespace race_tests {
namespace {

using Json = nlohmann::ordered_json;

// A small sound level: floor, finish, and one piece of each kind the check has rules for.
const char* const baseLevel = R"({
 "$type": "Template", "name": "Case",
 "components": [ { "type": "Level", "fields": { "startPosition": "Start", "finishPosition": "FinishPoint",
                                                "startDirection": {"x": 1, "y": 0, "z": 0} } } ],
 "children": [
  { "name": "Start", "transform": { "localPosition": {"x": 1, "y": 1, "z": 0} } },
  { "name": "FinishPoint", "transform": { "localPosition": {"x": 40, "y": 1, "z": 0} } },
  { "name": "Track", "children": [
    { "name": "Floor", "layer": 9, "transform": { "localPosition": {"x": 22, "y": -0.5, "z": 0} },
      "components": [ { "type": "BoxCollider", "fields": { "size": {"x": 48, "y": 1, "z": 6} } } ] },
    { "name": "Flip", "layer": 9, "transform": { "localPosition": {"x": 10, "y": -0.5, "z": 0} },
      "components": [ { "type": "BoxCollider", "fields": { "size": {"x": 4, "y": 1, "z": 6} } },
                      { "type": "FlipPlatform", "fields": { "speedMultiplier": 0.7 } } ] },
    { "name": "Slide", "layer": 9, "transform": { "localPosition": {"x": 20, "y": 0.3, "z": 0} },
      "components": [ { "type": "BoxCollider", "fields": { "size": {"x": 6, "y": 0.6, "z": 6} } },
                      { "type": "SlidePlatform", "fields": { "useDistancePower": true,
                          "distanceStartTransform": "Track/Slide/From", "distanceFinishTransform": "Track/Slide/To" } } ],
      "children": [ { "name": "From", "transform": { "localPosition": {"x": -3, "y": 0, "z": 0} } },
                    { "name": "To", "transform": { "localPosition": {"x": 3, "y": 0, "z": 0} } } ] } ] },
  { "name": "Pieces", "children": [
    { "name": "Pad", "transform": { "localPosition": {"x": 5, "y": 0.25, "z": 0} },
      "components": [ { "type": "BoxCollider", "fields": { "size": {"x": 2, "y": 0.5, "z": 6}, "isTrigger": true } },
                      { "type": "Trampoline", "fields": { "jumpPower": 20, "jumpDirection": {"x": 0.3, "y": 1, "z": 0} } } ] },
    { "name": "Gate", "transform": { "localPosition": {"x": 28, "y": 1.5, "z": 0} },
      "components": [ { "type": "BoxCollider", "fields": { "size": {"x": 1, "y": 3, "z": 6}, "isTrigger": true } },
                      { "type": "Teleport", "fields": { "teleportPosition": "Pieces/Gate/Exit",
                                                        "exitDirection": {"x": 1, "y": 0, "z": 0} } } ],
      "children": [ { "name": "Exit", "transform": { "localPosition": {"x": 5, "y": 0, "z": 0} } } ] },
    { "name": "Finish", "transform": { "localPosition": {"x": 40, "y": 3, "z": 0} },
      "components": [ { "type": "BoxCollider", "fields": { "size": {"x": 1, "y": 6, "z": 6}, "isTrigger": true } },
                      { "type": "LevelFinish", "fields": { "finishDirection": {"x": 1, "y": 0, "z": 0} } } ] } ] }
 ]
})";

// Returns a reference into the document, so an assignment through it edits the level itself. The
// first child of that name wins. A missing name throws, so a case that no longer fits the base
// level fails loudly instead of testing an unchanged level.
Json& Child(Json& object, std::string_view name) {
  for (Json& child : object["children"])
    if (child["name"] == name) return child;
  throw std::runtime_error("no child " + std::string(name));
}
// Reaches two levels down, which is enough for the base level's pieces: they sit in the groups
// Track and Pieces.
Json& Piece(Json& level, std::string_view group, std::string_view name) { return Child(Child(level, group), name); }
// Looks a component up by type, as Child does by name. Where the component has no "fields" yet,
// operator[] adds a null one that an assignment can fill.
Json& Fields(Json& object, std::string_view type) {
  for (Json& component : object["components"])
    if (component["type"] == type) return component["fields"];
  throw std::runtime_error("no component " + std::string(type));
}
// A solid wall given by its centre and size. Its depth of 6 equals the floor's, so nothing can
// pass it at the side, and layer 9 is the layer the base level's floor pieces use.
Json Box(float x, float y, float w, float h) {
  return {
      {"name", "Wall"},
      {"layer", 9},
      {"transform", {{"localPosition", {{"x", x}, {"y", y}, {"z", 0}}}}},
      {"components", Json::array({{{"type", "BoxCollider"}, {"fields", {{"size", {{"x", w}, {"y", h}, {"z", 6}}}}}}})}};
}

// Owns a temporary asset root for the length of one test and turns JSON edits into checked levels.
class LevelCheckTest : public RaceFixture {
 protected:
  LevelCheckTest() {
    // The process id keeps test processes that run side by side from writing into, or deleting,
    // each other's folder.
    root = std::filesystem::temp_directory_path() / ("levelcheck-" + std::to_string(::getpid()));
    std::filesystem::create_directories(root / "Levels");
    engine::Resources::SetRoot(root);
    engine::TypeRegistry& registry = engine::TypeRegistry::Current();
    // The lookup keeps the spline types from being registered a second time when the registry
    // already holds them.
    if (!registry.Find("Spline")) packages::spline::RegisterSplineTypes(registry);
  }
  ~LevelCheckTest() override {
    // Put back before the folder goes, so the root never names a deleted directory and later tests
    // in this process load the real assets.
    engine::Resources::SetRoot(std::filesystem::path(LEAPRUN_SOURCE_DIR) / "assets");
    std::filesystem::remove_all(root);
  }

  // Parses the base level on each call, so changes never add up from one case to the next. The
  // name becomes the file name and, without its extension, the resource path, so cases sharing a
  // folder need different names.
  std::vector<LevelIssue> CheckVariant(const std::string& name, const std::function<void(Json&)>& change) {
    Json level = Json::parse(baseLevel);
    change(level);
    // The stream is a temporary: it is flushed and closed at the end of this statement, before the
    // checker opens the file.
    std::ofstream(root / "Levels" / (name + ".json")) << level.dump(1);
    return LevelCheck::CheckTemplate("Levels/" + name);
  }

  static std::string Describe(const std::vector<LevelIssue>& issues) {
    std::string text;
    for (const LevelIssue& issue : issues) text += "\n  " + issue.ToString();
    return text;
  }

  std::filesystem::path root;
};

// The other tests rest on this one: were the unchanged level to raise issues, a case could not
// tell its own fault from the base level's.
TEST_F(LevelCheckTest, ASoundLevelHasNoIssues) {
  const std::vector<LevelIssue> issues = CheckVariant("Sound", [](Json&) {});
  EXPECT_TRUE(issues.empty()) << Describe(issues);
}

// One fault and the issue it must raise. An empty piece stands for the level's root, and an empty
// component or field means the issue must leave that part empty too, not that it is ignored.
struct BrokenCase {
  const char* name;
  std::function<void(Json&)> change;
  const char* piece;
  const char* component;
  const char* field;
  // Matched as a substring, so the rest of the wording may change freely.
  const char* messagePart;
};

TEST_F(LevelCheckTest, EachFaultIsReportedByPieceAndField) {
  const std::vector<BrokenCase> cases = {
      {"PowerTooHigh", [](Json& l) { Fields(Piece(l, "Pieces", "Pad"), "Trampoline")["jumpPower"] = 75; }, "Pieces/Pad",
       "Trampoline", "jumpPower", "0..60"},
      {"FlipDividesByZero", [](Json& l) { Fields(Piece(l, "Track", "Flip"), "FlipPlatform")["speedMultiplier"] = 0; },
       "Track/Flip", "FlipPlatform", "speedMultiplier", "above 0"},
      {"SlideMarkersTogether",
       [](Json& l) {
         // Both markers now resolve to From at x = 17, where the base level has them 6 apart, at
         // 17 and 23. The reference itself stays valid, so only the zero span is at fault.
         Fields(Piece(l, "Track", "Slide"), "SlidePlatform")["distanceFinishTransform"] = "Track/Slide/From";
       },
       "Track/Slide", "SlidePlatform", "distanceFinishTransform", "span between them is zero"},
      {"SlideMarkerMissing",
       [](Json& l) { Fields(Piece(l, "Track", "Slide"), "SlidePlatform")["distanceStartTransform"] = nullptr; },
       "Track/Slide", "SlidePlatform", "distanceStartTransform", "refers to nothing"},
      {"TeleportNowhere", [](Json& l) { Fields(Piece(l, "Pieces", "Gate"), "Teleport")["teleportPosition"] = nullptr; },
       "Pieces/Gate", "Teleport", "teleportPosition", "refers to nothing"},
      {"FinishWithoutDirection",
       [](Json& l) {
         // Replaces the whole vector, so no x part of the base direction is left over.
         Fields(Piece(l, "Pieces", "Finish"), "LevelFinish")["finishDirection"] = {{"x", 0}, {"y", 0}, {"z", 0}};
       },
       "Pieces/Finish", "LevelFinish", "finishDirection", "zero vector"},
      {"TeleportFinishWithoutPoint",
       [](Json& l) { Fields(Piece(l, "Pieces", "Finish"), "LevelFinish")["isTeleportFinish"] = true; }, "Pieces/Finish",
       "LevelFinish", "teleportPosition", "no teleport point"},
      {"FinishNotATrigger", [](Json& l) { Fields(Piece(l, "Pieces", "Finish"), "BoxCollider")["isTrigger"] = false; },
       "Pieces/Finish", "LevelFinish", "", "trigger collider"},
      {"FlipOffTheGround", [](Json& l) { Piece(l, "Track", "Flip")["layer"] = 0; }, "Track/Flip", "FlipPlatform", "",
       "ground layer"},
      {"FlatFloor", [](Json& l) { Fields(Piece(l, "Track", "Floor"), "BoxCollider")["size"]["y"] = 0; }, "Track/Floor",
       "BoxCollider", "size", "positive"},
      {"ZeroScale",
       [](Json& l) {
         // The base level gives Pad no scale, so this adds the key. One zero axis is enough to be
         // reported.
         Piece(l, "Pieces", "Pad")["transform"]["localScale"] = {{"x", 1}, {"y", 0}, {"z", 1}};
       },
       "Pieces/Pad", "Transform", "localScale", "zero"},
      {"NoStartMarker", [](Json& l) { l["components"][0]["fields"]["startPosition"] = nullptr; }, "", "Level",
       "startPosition", "refers to nothing"},
      {"VerticalStart",
       [](Json& l) {
         // Not a zero vector, yet still a fault: the start direction needs a part along x.
         l["components"][0]["fields"]["startDirection"] = {{"x", 0}, {"y", 1}, {"z", 0}};
       },
       "", "Level", "startDirection", "no x part"},
      {"NoLevel", [](Json& l) { l["components"] = Json::array(); }, "", "", "", "no Level component"},
      {"NoFinish", [](Json& l) { Child(l, "Pieces")["children"].erase(2); }, "", "", "", "no LevelFinish"},
      {"FinishBuriedInRock", [](Json& l) { Child(l, "Track")["children"].push_back(Box(40, 1, 12, 12)); }, "", "Level",
       "startPosition", "off the navigation mesh"},
      {"FinishWalledIn",
       [](Json& l) {
         // Two walls and a roof form a closed shell: the walls fill x = 35.5 to 36.5 and 43.5 to
         // 44.5 up to y = 7, and the roof spans both from y = 7 to 8. The finish point at (40, 1)
         // stays clear inside, so the fault is the missing way in, not a blocked point. The
         // reference to the array stays valid while elements are pushed into it.
         Json& track = Child(l, "Track")["children"];
         track.push_back(Box(36, 3, 1, 8));
         track.push_back(Box(44, 3, 1, 8));
         track.push_back(Box(40, 7.5, 9, 1));
       },
       "", "Level", "finishPosition", "cannot be reached"},
      {"CoinsWithoutSpacing",
       [](Json& l) {
         // A spline from x = 2 to 9 stands beside the coin path, so the zero spacing is the only
         // thing wrong with it.
         l["children"].push_back(
             {{"name", "Gold"},
              {"children",
               Json::array(
                   {{{"name", "Line"},
                     {"components",
                      Json::array({{{"type", "Spline"},
                                    {"fields",
                                     {{"points", Json::array({{{"position", {{"x", 2}, {"y", 1}, {"z", 0}}}},
                                                              {{"position", {{"x", 9}, {"y", 1}, {"z", 0}}}}})}}}},
                                   {{"type", "CoinPath"}, {"fields", {{"coinDisance", 0}}}}})}}})}});
       },
       "Gold/Line", "CoinPath", "coinDisance", "above 0"},
      {"CoinsWithoutSpline",
       [](Json& l) {
         // The same object without the spline and without fields. The issue is expected under the
         // field "computer", which this level never sets.
         l["children"].push_back(
             {{"name", "Gold"},
              {"children", Json::array({{{"name", "Line"}, {"components", Json::array({{{"type", "CoinPath"}}})}}})}});
       },
       "Gold/Line", "CoinPath", "computer", "needs a Spline"},
      {"BrokenReference", [](Json& l) { l["components"][0]["fields"]["finishPosition"] = "Nowhere"; }, "", "", "",
       "Nowhere"},
  };
  for (const BrokenCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<LevelIssue> issues = CheckVariant(c.name, c.change);
    // One match is enough. A fault may bring further issues with it, and those do not fail the
    // case.
    bool found = false;
    for (const LevelIssue& issue : issues) {
      found = found || (issue.piece == c.piece && issue.component == c.component && issue.field == c.field &&
                        issue.message.find(c.messagePart) != std::string::npos);
    }
    // Prints the issues that were found, so a changed wording can be told from a fault that went
    // unnoticed.
    EXPECT_TRUE(found) << "expected " << c.piece << " " << c.component << "." << c.field << ": ..." << c.messagePart
                       << "..., got:" << Describe(issues);
  }
}

// The race camera follows a racer from 30 m in front of the race plane, 5 m above it and 4 m ahead along the
// course (back down the course for a climber). A box is reported when it stands on that sight line from a place on
// the racing line; a box or volume the camera does not look through there is not.
Json Scenery(float x, float y, float z, float w, float h, float d) {
  // A solid box with free depth and no layer set. The camera stands on the negative z side, so z =
  // -10 is a third of the way from the race plane to it.
  return {
      {"name", "Pillar"},
      {"transform", {{"localPosition", {{"x", x}, {"y", y}, {"z", z}}}}},
      {"components", Json::array({{{"type", "BoxCollider"}, {"fields", {{"size", {{"x", w}, {"y", h}, {"z", d}}}}}}})}};
}
void AddTrack(Json& level, Json box) { Child(level, "Track")["children"].push_back(std::move(box)); }
// Valid only right after AddTrack: it takes whatever piece is last, and the next push may move the
// array's elements.
Json& LastTrackPiece(Json& level) { return Child(level, "Track")["children"].back(); }
// The object sits at (30, 5) and its markers 5 below and above it, so the ladder line runs from y
// = 0 to 10 at x = 30. It has no collider of its own, so it cannot cut a sight line itself.
void AddLadder(Json& level) {
  Child(level, "Pieces")["children"].push_back(
      {{"name", "Ladder"},
       {"transform", {{"localPosition", {{"x", 30}, {"y", 5}, {"z", 0}}}}},
       {"components",
        Json::array(
            {{{"type", "LadderPlatform"},
              {"fields", {{"startPosition", "Pieces/Ladder/Bottom"}, {"finishPosition", "Pieces/Ladder/Top"}}}}})},
       {"children",
        Json::array({{{"name", "Bottom"}, {"transform", {{"localPosition", {{"x", 0}, {"y", -5}, {"z", 0}}}}}},
                     {{"name", "Top"}, {"transform", {{"localPosition", {{"x", 0}, {"y", 5}, {"z", 0}}}}}}})}});
}

// One piece of scenery and whether it must be reported as hiding the racer.
struct SightCase {
  const char* name;
  std::function<void(Json&)> change;
  /// The piece reported, or null for none.
  const char* hidingPiece;
  // Read only when a piece is expected, so the cases without one leave it empty.
  const char* messagePart;
};

TEST_F(LevelCheckTest, ABoxOnTheCamerasSightLineToTheRacingLineIsReported) {
  const char* const hides = "stands between the race camera and the racer";
  const std::vector<SightCase> cases = {
      {"BetweenCameraAndRunner", [](Json& l) { AddTrack(l, Scenery(20, 3, -10, 1, 4, 2)); }, "Track/Pillar", hides},
      {"OnTheGroundLayerToo",
       [](Json& l) {
         // For a runner at (18.7, 1) the sight line has moved on by a third of 4 and risen by a
         // third of 5 at z = -10. It passes (20, 2.7) there, inside the box's y = 1 to 5.
         AddTrack(l, Scenery(20, 3, -10, 1, 4, 2));
         LastTrackPiece(l)["layer"] = 9;
       },
       "Track/Pillar", hides},
      {"BehindTheRacer", [](Json& l) { AddTrack(l, Scenery(20, 3, 10, 1, 4, 2)); }, nullptr, ""},
      {"BesideTheCourse", [](Json& l) { AddTrack(l, Scenery(70, 3, -10, 1, 4, 2)); }, nullptr, ""},
      {"BelowTheSightLines", [](Json& l) { AddTrack(l, Scenery(20, -4, -10, 1, 4, 2)); }, nullptr, ""},
      {"ATriggerVolume",
       [](Json& l) {
         // The very box that is reported above, so the trigger flag alone makes the difference.
         AddTrack(l, Scenery(20, 3, -10, 1, 4, 2));
         LastTrackPiece(l)["components"][0]["fields"]["isTrigger"] = true;
       },
       nullptr, ""},
      {"SwitchedOff",
       [](Json& l) {
         // Again the reported box, now inactive: a piece that is switched off hides nothing.
         AddTrack(l, Scenery(20, 3, -10, 1, 4, 2));
         LastTrackPiece(l)["active"] = false;
       },
       nullptr, ""},
      // High up and ahead of the ladder: only the camera of a climber, which leads back down the course, looks
      // through it.
      {"HidesTheClimber",
       [](Json& l) {
         // The climber's camera is 4 back, so from x = 29.1, 0.9 before the ladder line, the sight
         // line reaches x = 27.8 at z = -10. At a climbing height of 7.3 it is at y = 9 there, the
         // middle of the box. A runner's line at that depth is only about 2.7 high and passes
         // below.
         AddLadder(l);
         AddTrack(l, Scenery(27.8f, 9, -10, 1, 2, 2));
       },
       "Track/Pillar", hides},
      {"NoClimberToHide", [](Json& l) { AddTrack(l, Scenery(27.8f, 9, -10, 1, 2, 2)); }, nullptr, ""},
      // The finish sends the racer back to the start for the next lap, and the camera flies there from high above
      // the start: a shelf the runners pass under cuts its sight line.
      {"HidesTheRacerBackAtTheStart",
       [](Json& l) {
         // Raises the finish point and the finish volume by 10 to suit the block added below,
         // whose top is at y = 10.
         Child(l, "FinishPoint")["transform"]["localPosition"]["y"] = 11;
         Json& finish = Piece(l, "Pieces", "Finish");
         finish["transform"]["localPosition"]["y"] = 13;
         Fields(finish, "LevelFinish")["isTeleportFinish"] = true;
         Fields(finish, "LevelFinish")["teleportPosition"] = "Start";
         AddTrack(l, Box(41, 5, 10, 10));
         // The shelf fills y = 2.2 to 2.6 and reaches 3 towards the camera. A runner's sight line
         // from height 1 has risen only to 1.5 by then and passes under it. From a camera still
         // near height 16 it would be at 2.5 there and hit the shelf.
         AddTrack(l, Box(5, 2.4f, 2, 0.4f));
         // Box names its pieces "Wall", and the block is one too; the new name shows which of them
         // is reported.
         LastTrackPiece(l)["name"] = "Shelf";
       },
       "Track/Shelf", "while the camera flies after the teleported racer"},
  };
  for (const SightCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<LevelIssue> issues = CheckVariant(c.name, c.change);
    std::vector<LevelIssue> sightIssues;
    // Keeps only the sight issues, so other complaints about an altered level do not disturb the
    // count.
    for (const LevelIssue& issue : issues)
      if (issue.message.find(hides) != std::string::npos) sightIssues.push_back(issue);
    if (!c.hidingPiece) {
      // Stricter than the reported cases: the scenery must raise no issue of any kind.
      EXPECT_TRUE(issues.empty()) << Describe(issues);
      continue;
    }
    // A box cuts the line from many places on the course but must be reported once. The assertion
    // is fatal because the lines below index the first element; a failure also ends the remaining
    // cases.
    ASSERT_EQ(sightIssues.size(), 1u) << Describe(issues);
    EXPECT_EQ(sightIssues[0].piece, c.hidingPiece);
    EXPECT_EQ(sightIssues[0].component, "BoxCollider");
    // For the shelf this is the more specific text about the flight after the teleport; the filter
    // above has already matched the general one.
    EXPECT_NE(sightIssues[0].message.find(c.messagePart), std::string::npos) << sightIssues[0].message;
    EXPECT_NE(sightIssues[0].message.find(" m along the course"), std::string::npos) << sightIssues[0].message;
  }
}

TEST_F(LevelCheckTest, ALevelThatDoesNotLoadIsOneIssue) {
  // Well-formed JSON whose component type is unknown, so the failure comes from building the
  // level, not from parsing.
  std::ofstream(root / "Levels" / "Garbled.json")
      << "{ \"$type\": \"Template\", \"components\": [ { \"type\": \"Nope\" } ] }";
  // A level that cannot be loaded has to come back as an issue carrying its path, so a run over
  // many levels can name it and go on.
  const std::vector<LevelIssue> issues = LevelCheck::CheckTemplate("Levels/Garbled");
  ASSERT_FALSE(issues.empty());
  EXPECT_EQ(issues[0].level, "Levels/Garbled");
  EXPECT_NE(issues[0].ToString().find("Levels/Garbled:"), std::string::npos);
  // A path without a file takes the same way out: an issue, not an empty list that would read as a
  // pass.
  EXPECT_FALSE(LevelCheck::CheckTemplate("Levels/Missing").empty());
}

}  // namespace
}  // namespace race_tests
