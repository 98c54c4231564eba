/*
 * Checks authored characters and looks them up by store item or by model. Validation gathers
 * readable problems instead of stopping at the first, and the collection's check runs each
 * character's own check and adds its name to the messages. Lookups do not depend on validation:
 * they skip empty entries and return the first match.
 */
#include "app/common/RacerCharacter.h"

#include <set>

#include "app/common/RacerFigure.h"

namespace leaprun_app {

std::vector<std::string> RacerCharacter::Validate() const {
  std::vector<std::string> problems;
  auto positive = [&](const char* what, float value) {
    // Written as a negated comparison so that NaN is reported too, along with zero and negative
    // values.
    if (!(value > 0.0f)) problems.push_back(std::string(what) + " is not positive");
  };
  positive("the head's width", headSize.x);
  positive("the head's height", headSize.y);
  positive("the head's depth", headSize.z);
  positive("the torso's width", torsoSize.x);
  positive("the torso's height", torsoSize.y);
  positive("the torso's depth", torsoSize.z);
  positive("armLength", armLength);
  positive("armWidth", armWidth);
  positive("legLength", legLength);
  positive("legWidth", legWidth);
  positive("hipWidth", hipWidth);
  if (headShape == engine::PrimitiveType::None) problems.push_back("the head has no shape");
  for (const RacerAccessory& accessory : accessories) {
    if (!RacerFigure::IsJointName(accessory.joint)) {
      problems.push_back("an accessory rides on the unknown joint '" + accessory.joint + "'");
    }
  }
  return problems;
}

// The pointer returned is still owned by `characters`, so it must not outlive the collection's
// entry.
const RacerCharacter* RacerCharacters::FindByItemId(int itemId) const {
  for (const auto& character : characters) {
    if (character && character->itemId == itemId) return character.get();
  }
  return nullptr;
}

const RacerCharacter* RacerCharacters::FindByCharacterId(int characterId) const {
  for (const auto& character : characters) {
    if (character && character->characterId == characterId) return character.get();
  }
  return nullptr;
}

std::vector<std::string> RacerCharacters::Validate() const {
  std::vector<std::string> problems;
  std::set<int> items;
  std::set<int> models;
  for (const auto& character : characters) {
    if (!character) {
      problems.push_back("an empty entry");
      continue;
    }
    const std::string where = "character '" + character->name + "'";
    // The insert fails for an id already seen, so the later character is the one reported. Two
    // characters both left at the default id 0 count as a repeat.
    if (!items.insert(character->itemId).second) problems.push_back(where + " repeats an item id");
    if (!models.insert(character->characterId).second) problems.push_back(where + " repeats a model");
    // Prefixing yields messages such as "character 'Ann': armWidth is not positive".
    for (const std::string& problem : character->Validate()) problems.push_back(where + ": " + problem);
  }
  return problems;
}

}  // namespace leaprun_app
