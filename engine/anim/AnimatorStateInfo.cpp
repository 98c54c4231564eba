/*
 * Compares names with a state's stored hashes, so no text is kept or compared.
 */
#include "engine/anim/AnimatorStateInfo.h"

#include "engine/anim/AnimatorHash.h"

namespace engine {

bool AnimatorStateInfo::IsName(std::string_view name) const {
  int hash = AnimatorHash::Of(name);
  // Either the short or the full-path name matches.
  return hash == shortNameHash || hash == fullPathHash;
}

bool AnimatorStateInfo::IsTag(std::string_view tag) const { return AnimatorHash::Of(tag) == tagHash; }

}  // namespace engine
