/*
 * Checks text measured and drawn with real system fonts. FontLibrary finds a face and glyph for
 * each character and rasterises it, FreeTypeShaper turns characters into advances, and TextLayout
 * breaks lines by those. The FontTest cases are skipped when the Latin or CJK font is absent,
 * since their expectations depend on both. The last test needs no fonts: it checks that a Renderer
 * without a window leaves the engine and its shaper as they were.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "engine/canvas/CanvasSystem.h"
#include "engine/canvas/FixedAdvanceShaper.h"
#include "engine/canvas/FontAsset.h"
#include "engine/canvas/RichText.h"
#include "engine/canvas/TextLayout.h"
#include "engine/render/gl/FontLibrary.h"
#include "engine/render/gl/FreeTypeShaper.h"
#include "engine/render/gl/Renderer.h"
#include "engine/render/gl/SystemFonts.h"
#include "support/EngineFixture.h"

namespace engine {
namespace {

class FontTest : public testing_support::EngineFixture {
 protected:
  // This is done in SetUp because the skip and assertion macros leave by a return statement, which
  // a constructor cannot use that way. After either one the test body does not run, so test bodies
  // can use library unchecked.
  void SetUp() override {
    if (SystemFonts::LatinFile().empty() || SystemFonts::CjkFile().empty()) {
      GTEST_SKIP() << "the system font packages are not installed";
    }
    library = std::make_shared<FontLibrary>();
    ASSERT_TRUE(library->Ready());
  }

  // Measures at a fixed size of 20. The shaper is made anew for each call but shares the library;
  // a null font stands for the default one.
  std::vector<float> Advances(const FontAsset* font, std::u32string_view text, bool bold = false) {
    std::vector<float> advances;
    FreeTypeShaper(library).Shape(font, 20.0f, bold, text, advances);
    return advances;
  }

  std::shared_ptr<FontLibrary> library;
};

TEST_F(FontTest, AdvancesComeFromTheGlyphsAndScaleWithTheSize) {
  // Indices 0 to 3 are i, W, space and W; the repeated W shows that an advance does not depend on
  // its place in the text.
  const std::vector<float> advances = Advances(nullptr, U"iW W");
  ASSERT_EQ(advances.size(), 4u);
  EXPECT_GT(advances[0], 0.0f);
  EXPECT_GT(advances[1], 2.0f * advances[0]) << "a W is far wider than an i in a proportional font";
  EXPECT_EQ(advances[1], advances[3]);
  EXPECT_GT(advances[2], 0.0f) << "spaces take room";
  const std::vector<float> bold = Advances(nullptr, U"W", true);
  // Bold adds a 24th of the font size, here about 0.83, and the advance has to grow with the drawn
  // glyph or letters would run together.
  EXPECT_NEAR(bold[0] - advances[1], 20.0f / 24.0f, 1e-4f) << "bold glyphs are widened as drawn";

  std::vector<float> large;
  FreeTypeShaper(library).Shape(nullptr, 40.0f, false, U"W", large);
  // Holds only if advances scale in proportion; rounding to whole pixels at either size could
  // break it.
  EXPECT_FLOAT_EQ(large[0], 2.0f * advances[1]);
  const FontMetrics metrics = FreeTypeShaper(library).Metrics(nullptr, 20.0f);
  EXPECT_GT(metrics.ascent, metrics.descent);
  EXPECT_GE(metrics.lineHeight, metrics.ascent + metrics.descent);
}

TEST_F(FontTest, CharactersTheFontLacksComeFromTheFallbacks) {
  // A Latin font asset, a Korean name and a Chinese word: the CJK collection supplies the glyphs DejaVu lacks.
  const FontAsset latin("DejaVuSans", SystemFonts::LatinFile());
  // The face tells which font supplied the glyph, and index 0 is a font's own missing-glyph entry.
  const FontGlyph a = library->Resolve(&latin, U'A');
  const FontGlyph hangul = library->Resolve(&latin, U'한');
  const FontGlyph han = library->Resolve(&latin, U'中');
  const FontGlyph cyrillic = library->Resolve(&latin, U'Ж');
  EXPECT_TRUE(a.Valid());
  EXPECT_NE(a.index, 0u);
  EXPECT_EQ(cyrillic.face, a.face) << "Cyrillic comes from the Latin font";
  EXPECT_NE(hangul.face, a.face);
  // A different face is not enough: a nonzero index shows that it really has the character.
  EXPECT_NE(hangul.index, 0u);
  EXPECT_EQ(han.face, hangul.face);
  EXPECT_NEAR(Advances(&latin, U"中")[0], 20.0f, 0.5f) << "CJK characters are one em wide";

  // A file that is not a font falls back as a whole, with a warning.
  const std::filesystem::path fake = std::filesystem::path(Platform().PersistentDataPath()) / "Fake.ttf";
  // An ofstream does not create folders, so the parent has to exist first.
  std::filesystem::create_directories(fake.parent_path());
  std::ofstream(fake) << "not a font";
  const FontAsset broken("Fake", fake);
  // Equality covers the whole glyph: the fallback ends at the same entry of the Latin font that
  // the good asset gave.
  EXPECT_EQ(library->Resolve(&broken, U'A'), a);
  EXPECT_TRUE(Logs().Contains("Fake.ttf"));
  // A character no installed font has: the first face's missing-glyph box, still drawable.
  const FontGlyph missing = library->Resolve(&latin, U'\U0001D11E');
  // Valid does not mean the character was found, only that there is something to draw.
  EXPECT_TRUE(missing.Valid());
}

TEST_F(FontTest, RasterisedGlyphsHaveInkAndBlankOnesNone) {
  GlyphBitmap bitmap;
  ASSERT_TRUE(library->Rasterize(library->Resolve(nullptr, U'W'), 32, false, bitmap));
  EXPECT_GT(bitmap.width, 10);
  EXPECT_GT(bitmap.top, 10);
  int ink = 0;
  // Counts pixels more than half covered, leaving out faint edges.
  for (std::uint8_t coverage : bitmap.pixels) ink += coverage > 128 ? 1 : 0;
  EXPECT_GT(ink, 20);
  GlyphBitmap bold;
  ASSERT_TRUE(library->Rasterize(library->Resolve(nullptr, U'W'), 32, true, bold));
  EXPECT_GT(bold.width, bitmap.width);
  // The bitmap still holds the W from above, so an area of zero shows that the old result is
  // replaced. A blank glyph counts as success, not failure.
  ASSERT_TRUE(library->Rasterize(library->Resolve(nullptr, U' '), 32, false, bitmap));
  EXPECT_EQ(bitmap.width * bitmap.height, 0);
}

TEST_F(FontTest, LanguagesPickTheirFaceOfTheCjkCollection) {
  const FontAsset cjk("NotoSansCJK-Regular", SystemFonts::CjkFile());
  const std::uint64_t before = library->Generation();
  EXPECT_EQ(library->FamilyName(library->Resolve(&cjk, U'中')), "Noto Sans CJK JP") << "the collection's first face";
  // The font asset stays the same; only the language decides which face of its file is used.
  library->SetLanguage(SystemLanguage::Korean);
  EXPECT_GT(library->Generation(), before) << "glyph caches drop what they hold";
  EXPECT_EQ(library->FamilyName(library->Resolve(&cjk, U'中')), "Noto Sans CJK KR");
  library->SetLanguage(SystemLanguage::ChineseTraditional);
  EXPECT_EQ(library->FamilyName(library->Resolve(&cjk, U'中')), "Noto Sans CJK TC");
  // Switches away from Chinese first, so that the generation is read after a real change and the
  // repeated call is the only thing tested.
  library->SetLanguage(SystemLanguage::Korean);
  const std::uint64_t korean = library->Generation();
  library->SetLanguage(SystemLanguage::Korean);
  EXPECT_EQ(library->Generation(), korean) << "the same language changes nothing";

  EXPECT_EQ(SystemFonts::ForLanguage(SystemLanguage::Japanese)->File(), SystemFonts::CjkFile());
  // The Latin file also covers Cyrillic, so Russian needs no font of its own.
  EXPECT_EQ(SystemFonts::ForLanguage(SystemLanguage::Russian)->File(), SystemFonts::LatinFile());
  EXPECT_EQ(SystemFonts::CjkRegion(SystemLanguage::ChineseTraditional), "TC");
  EXPECT_EQ(SystemFonts::CjkRegion(SystemLanguage::Chinese), "SC");
  EXPECT_EQ(SystemFonts::CjkRegion(SystemLanguage::English), "");
}

TEST_F(FontTest, LayoutWithTheFontShaperBreaksWhereTheRealWidthsSay) {
  // "iiii iiii" fits a line that "WWWW WWWW" does not, although both have as many characters.
  TextLayoutSettings settings;
  settings.fontSize = 20.0f;
  // Each text has nine characters, so a shaper with one fixed width would break both alike; here
  // the 100 units of width decide.
  settings.rect = Rect(0, 0, 100, 200);
  const FreeTypeShaper shaper(library);
  EXPECT_EQ(TextLayout::Layout(RichText::Plain("iiii iiii"), shaper, settings).lineCount, 1);
  EXPECT_EQ(TextLayout::Layout(RichText::Plain("WWWW WWWW"), shaper, settings).lineCount, 2);
}

TEST(RendererWithoutWindow, HooksNothingAndLeavesTheHeadlessShaper) {
  Engine engine;
  // Taken after the engine is built and before the renderer, so any replacement by the renderer
  // would show.
  const TextShaper* before = &CanvasSystem::Current().Shaper();
  {
    // The inner scope destroys the renderer while the engine is still alive, so the check after it
    // also covers the destructor.
    Renderer renderer(engine, nullptr);
    EXPECT_FALSE(renderer.IsActive());
    EXPECT_FALSE(engine.HasFrameHooks(FramePhase::Render));
    EXPECT_EQ(&CanvasSystem::Current().Shaper(), before);
    EXPECT_EQ(Renderer::Current(), nullptr);
    EXPECT_EQ(renderer.ReadFrame(), nullptr);
    // Frames must still run with the inactive renderer in place.
    engine.RunFrames(2);
  }
  // The cast gives null for any other kind of shaper.
  EXPECT_NE(dynamic_cast<const FixedAdvanceShaper*>(&CanvasSystem::Current().Shaper()), nullptr);
}

}  // namespace
}  // namespace engine
