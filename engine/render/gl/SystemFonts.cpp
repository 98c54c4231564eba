/*
 * Finds installed font files by trying fixed paths, and builds the font asset that suits a
 * language. ForLanguage asks UsesCjk which of the two files applies, and UsesCjk in turn rests on
 * the table in CjkRegion, so a further CJK language needs an entry only there.
 */
#include "engine/render/gl/SystemFonts.h"

#include <system_error>

#include "engine/canvas/FontAsset.h"

namespace engine {

namespace {

std::filesystem::path FirstExisting(std::initializer_list<const char*> candidates) {
  for (const char* candidate : candidates) {
    // With an error code passed in, an absent or unreadable path counts as no match instead of
    // throwing; the earliest match wins.
    std::error_code error;
    if (std::filesystem::is_regular_file(candidate, error)) return candidate;
  }
  return {};
}

}  // namespace

std::filesystem::path SystemFonts::LatinFile() {
  // Searched once per process, so a font installed later is not noticed until a restart.
  static const std::filesystem::path file = FirstExisting({
      "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
      "/usr/share/fonts/TTF/DejaVuSans.ttf",
  });
  return file;
}

std::filesystem::path SystemFonts::CjkFile() {
  static const std::filesystem::path file = FirstExisting({
      "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc",
      "/usr/share/fonts/noto-cjk/NotoSansCJK-Regular.ttc",
  });
  return file;
}

bool SystemFonts::UsesCjk(SystemLanguage language) { return !CjkRegion(language).empty(); }

std::string_view SystemFonts::CjkRegion(SystemLanguage language) {
  switch (language) {
    case SystemLanguage::Japanese:
      return "JP";
    case SystemLanguage::Korean:
      return "KR";
    case SystemLanguage::Chinese:
    case SystemLanguage::ChineseSimplified:
      return "SC";
    case SystemLanguage::ChineseTraditional:
      return "TC";
    default:
      return {};
  }
}

std::shared_ptr<FontAsset> SystemFonts::ForLanguage(SystemLanguage language) {
  const bool cjk = UsesCjk(language);
  const std::filesystem::path file = cjk ? CjkFile() : LatinFile();
  if (file.empty()) return nullptr;
  return std::make_shared<FontAsset>(cjk ? "NotoSansCJK-Regular" : "DejaVuSans", file);
}

}  // namespace engine
