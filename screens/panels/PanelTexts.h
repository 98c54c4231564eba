#pragma once

#include <string>

namespace GameUI {

/// The text of `key` in the player's language from the game's text table; the key itself while no table is
/// installed (a race without screens' texts still shows which text stands where).
std::string PanelText(const std::string& key);

/// The player's language is English: panels then show their English title pictures instead of translated texts.
/// English while the game's text table is not installed.
bool PanelLanguageIsEnglish();

/// Every "*" of `text` replaced by `value`.
std::string ReplaceStars(std::string text, const std::string& value);

}  // namespace GameUI
