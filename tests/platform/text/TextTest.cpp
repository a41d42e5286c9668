/*
 * Checks the way from raw bytes to drawable quads: decoding UTF-8, picking a font for a character,
 * placing and wrapping lines, and packing glyphs into an atlas. The TextTest cases share one
 * FontSet for the whole suite, so an atlas keeps what an earlier case packed into it. Expected
 * widths and offsets are mostly worked out from the fonts' own advances, kerning and metrics, with
 * small tolerances where glyphs are rounded to whole pixels. The failure case loads fonts of its
 * own, so the fallback it sets never reaches the shared set.
 */
#include "platform/core/Log.h"
#include "platform/text/Font.h"
#include "platform/text/FontSet.h"
#include "platform/text/GlyphAtlas.h"
#include "platform/text/TextLayout.h"
#include "platform/text/Utf8.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <unistd.h>
#include <vector>

namespace wf {
namespace {

// The loader's line, which only the CJK font can draw.
const char* const LoaderText = "\xE5\x8A\xA0\xE8\xBD\xBD ...";

// The rule is one U+FFFD for a whole malformed sequence, not one for each byte: the three
// surrogate bytes ED A0 80 give a single replacement. Decoders that follow the common
// maximal-subpart practice give three there, so swapping in a library decoder can break these
// cases.
TEST(Utf8Test, DecodesValidTextAndReplacesEachMalformedSequenceOnce) {
    struct Case {
        const char* What;
        std::string Bytes;
        std::u32string Expected;
    };
    // Some literals are split in two because a hex escape swallows every hex digit after it:
    // "\x80b" would be one escape, not a byte and a letter. The z in "\xE5\x8Az" needs no split.
    // That case also shows that a cut-off sequence must not eat the valid character behind it.
    const std::vector<Case> cases{
        {"ascii", "Go!", U"Go!"},
        {"two bytes", "\xC3\xA9t\xC3\xA9", U"\u00E9t\u00E9"},
        {"three bytes", LoaderText, U"\u52A0\u8F7D ..."},
        {"four bytes", "\xF0\x9F\x9A\x97", U"\U0001F697"},
        {"stray continuation",
         "a\x80"
         "b",
         U"a\uFFFDb"},
        {"truncated at the end", "a\xE5\x8A", U"a\uFFFD"},
        {"truncated before ascii", "\xE5\x8Az", U"\uFFFDz"},
        {"overlong slash", "\xC0\xAF", U"\uFFFD"},
        {"surrogate", "\xED\xA0\x80", U"\uFFFD"},
        {"beyond unicode", "\xF4\x90\x80\x80", U"\uFFFD"},
        {"invalid lead",
         "\xFF"
         "a",
         U"\uFFFDa"},
        {"empty", "", U""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DecodeUtf8(c.Bytes), c.Expected) << c.What;
    }
}

// The game's own fonts, loaded once for every test.
class TextTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { _fonts = std::make_unique<FontSet>(); }
    // Frees the fonts while the program is still running normally, not during static destruction.
    static void TearDownTestSuite() { _fonts.reset(); }

    static Font& Regular() { return _fonts->Regular(); }
    static Font& Cjk() { return _fonts->Fallback(); }

    static TextLayout Lay(std::string_view text, TextStyle style = {}) {
        return TextLayout::Lay(Regular(), text, style);
    }

private:
    // Null outside the suite's run, so Regular() and Cjk() may be called only from inside a test
    // of this fixture.
    static inline std::unique_ptr<FontSet> _fonts;
};

TEST_F(TextTest, TheGameFontsLoadAndChainToTheCjkFont) {
    ASSERT_TRUE(Regular().IsLoaded());
    ASSERT_TRUE(Cjk().IsLoaded());
    EXPECT_TRUE(Regular().HasGlyph(U'A'));
    EXPECT_FALSE(Regular().HasGlyph(U'\u52A0'));
    EXPECT_TRUE(Cjk().HasGlyph(U'\u52A0'));
    EXPECT_EQ(&Regular().FontFor(U'A'), &Regular());
    // The lookup starts at the font it is called on and moves to the fallback only when the glyph
    // is missing.
    EXPECT_EQ(&Regular().FontFor(U'\u52A0'), &Cjk());
    // Nobody has it: the first font draws its missing-glyph shape.
    EXPECT_EQ(&Regular().FontFor(U'\U0010FFFD'), &Regular());
    // Regular already falls back to the CJK font, so this link would close a loop, and a lookup
    // for a glyph neither has would find no end.
    EXPECT_THROW(Cjk().SetFallback(&Regular()), std::invalid_argument);
    EXPECT_THROW(Regular().Atlas(0), std::invalid_argument);
}

TEST_F(TextTest, LoaderTextTakesItsIdeographsFromTheFallbackFont) {
    const TextLayout layout = Lay(LoaderText);
    GlyphAtlas& atlas = Regular().Atlas(TextStyle{}.PixelSize);
    // Six characters are decoded but five quads expected, so from the third quad on the indexes no
    // longer match positions in the text.
    const std::u32string expected = U"\u52A0\u8F7D...";
    ASSERT_EQ(layout.Quads().size(), expected.size()); // the space has no quad
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(layout.Quads()[i].Codepoint, expected[i]);
    }
    // Both glyphs are asked for in the regular font's atlas. Source tells which font drew them, so
    // one atlas can serve a line of mixed fonts.
    EXPECT_EQ(atlas.Glyph(U'\u52A0').Source, &Cjk());
    EXPECT_EQ(atlas.Glyph(U'.').Source, &Regular());
    // Ideographs are about an em wide and tall, not placeholder boxes.
    const GlyphQuad& first = layout.Quads()[0];
    EXPECT_GT(first.Max.x - first.Min.x, 20.0f);
    EXPECT_GT(first.Max.y - first.Min.y, 20.0f);
    // The second ideograph must start about where the first ends; the 4 pixels allow a slight
    // overlap of their boxes.
    EXPECT_LT(first.Max.x, layout.Quads()[1].Min.x + 4.0f);
}

TEST_F(TextTest, WidthGrowsWithTheTextAndKerningPullsPairsTogether) {
    float previous = 0.0f;
    // Each string extends the one before, so a character that adds no width fails, the space in
    // the last one included.
    for (std::string_view text : {"W", "Wa", "Way", "Wayf", "Wayfare", "Wayfare 12"}) {
        const float width = Lay(text).Size().x;
        EXPECT_GT(width, previous) << text;
        previous = width;
    }
    const float size = static_cast<float>(TextStyle{}.PixelSize);
    const float kern = Regular().Kerning(U'A', U'V', size);
    // Checked first because with a kern of zero the next expectation would hold even if the layout
    // ignored kerning.
    EXPECT_LT(kern, 0.0f);
    // Size().x is the distance the pen travels, advances plus kerning, not the width of the inked
    // shapes.
    EXPECT_NEAR(Lay("AV").Size().x, Regular().Advance(U'A', size) + Regular().Advance(U'V', size) + kern,
                1e-3f);
    // Kerning is per font: no pair between a Latin and an ideograph.
    EXPECT_NEAR(Lay("A\xE5\x8A\xA0").Size().x, Regular().Advance(U'A', size) + Cjk().Advance(U'\u52A0', size),
                1e-3f);
}

TEST_F(TextTest, WrapsAtSpacesInsideTheBox) {
    TextStyle style;
    const float twoWords = Lay("road city").Size().x;
    // The spare 4 pixels let "road city" fit but not a third word, so the break must fall at the
    // middle space.
    style.BoxWidth = twoWords + 4.0f;
    const TextLayout layout = Lay("road city road city", style);
    ASSERT_EQ(layout.LineCount(), 2);
    // The space at the break counts towards neither line, or one of them would be wider than "road
    // city" alone.
    EXPECT_NEAR(layout.LineWidths()[0], twoWords, 1e-3f);
    EXPECT_NEAR(layout.LineWidths()[1], twoWords, 1e-3f);
    for (const GlyphQuad& q : layout.Quads()) {
        EXPECT_LE(q.Max.x, style.BoxWidth + 1.0f);
    }
    // The second line starts with "road" at the left edge, below the first.
    const GlyphQuad& startOfSecond = layout.Quads()[8];
    EXPECT_EQ(startOfSecond.Codepoint, U'r');
    EXPECT_EQ(startOfSecond.Line, 1);
    EXPECT_LT(startOfSecond.Min.x, 4.0f);
    EXPECT_GT(startOfSecond.Min.y, layout.Quads()[0].Min.y);

    // Explicit newlines break too, without a box; a word wider than the box is split.
    EXPECT_EQ(Lay("a\nb\n\nc").LineCount(), 4);
    style.BoxWidth = Lay("Way").Size().x + 1.0f;
    const TextLayout split = Lay("Wayfarewayfare", style);
    // The box holds about three letters and the word has fourteen. The bound is loose because
    // narrow letters may fit four to a line.
    EXPECT_GE(split.LineCount(), 4);
    for (float w : split.LineWidths()) {
        EXPECT_LE(w, style.BoxWidth);
    }
    // Text without spaces in CJK wraps between characters.
    style.BoxWidth = Cjk().Advance(U'\u52A0', 32.0f) * 2.5f;
    // Two and a half ideographs of room take two per line, so four characters make two lines.
    EXPECT_EQ(Lay("\xE5\x8A\xA0\xE8\xBD\xBD\xE5\x8A\xA0\xE8\xBD\xBD", style).LineCount(), 2);
}

TEST_F(TextTest, AlignsLinesInTheBoxOrAboutTheOrigin) {
    struct Case {
        TextAlign Align;
        TextVerticalAlign Vertical;
        float BoxWidth;
        float BoxHeight;
        float Factor; // share of the free room left of the text
        float VFactor;
    };
    // A box size of 0 means no box, and the text is then aligned about the origin. For a text 120
    // wide, a 300 box leaves 180 free, so Center starts at 90 and Right at 180; without a box they
    // start at -60 and -120.
    const std::vector<Case> cases{
        {TextAlign::Left, TextVerticalAlign::Top, 300.0f, 200.0f, 0.0f, 0.0f},
        {TextAlign::Center, TextVerticalAlign::Middle, 300.0f, 200.0f, 0.5f, 0.5f},
        {TextAlign::Right, TextVerticalAlign::Bottom, 300.0f, 200.0f, 1.0f, 1.0f},
        {TextAlign::Center, TextVerticalAlign::Middle, 0.0f, 0.0f, 0.5f, 0.5f},
        {TextAlign::Right, TextVerticalAlign::Bottom, 0.0f, 0.0f, 1.0f, 1.0f},
    };
    const TextLayout reference = Lay("Level 12");
    const glm::vec2 size = reference.Size();
    for (const Case& c : cases) {
        TextStyle style;
        style.Align = c.Align;
        style.VerticalAlign = c.Vertical;
        style.BoxWidth = c.BoxWidth;
        style.BoxHeight = c.BoxHeight;
        const TextLayout layout = Lay("Level 12", style);
        // One formula serves both kinds of case: with a box size of 0 the free room is simply
        // minus the text's size.
        const glm::vec2 expected((c.BoxWidth - size.x) * c.Factor, (c.BoxHeight - size.y) * c.VFactor);
        EXPECT_NEAR(layout.Origin().x, expected.x, 1e-3f) << static_cast<int>(c.Align);
        EXPECT_NEAR(layout.Origin().y, expected.y, 1e-3f) << static_cast<int>(c.Vertical);
        // Every quad moves with the block (rounded to whole pixels).
        ASSERT_EQ(layout.Quads().size(), reference.Quads().size());
        for (std::size_t i = 0; i < layout.Quads().size(); ++i) {
            const glm::vec2 moved = layout.Quads()[i].Min - reference.Quads()[i].Min;
            // Both positions were rounded to whole pixels on their own, so their difference can be
            // off by up to one pixel.
            EXPECT_NEAR(moved.x, expected.x, 1.01f);
            EXPECT_NEAR(moved.y, expected.y, 1.01f);
        }
    }
    // Centred lines of different widths share a centre.
    TextStyle centred;
    centred.Align = TextAlign::Center;
    centred.BoxWidth = 400.0f;
    const TextLayout two = Lay("Wide line here\nnarrow", centred);
    for (int line = 0; line < 2; ++line) {
        // Start values beyond any real coordinate, so the first quad of the line replaces both.
        float left = 1e9f, right = -1e9f;
        for (const GlyphQuad& q : two.Quads()) {
            if (q.Line == line) {
                left = std::min(left, q.Min.x);
                right = std::max(right, q.Max.x);
            }
        }
        // Half of the 400 box. The tolerance is wide because this measures the glyph boxes, while
        // lines are centred by their advances.
        EXPECT_NEAR((left + right) * 0.5f, 200.0f, 3.0f) << "line " << line;
    }
}

TEST_F(TextTest, LineSpacingScalesTheDistanceBetweenBaselines) {
    const FontMetrics m = Regular().Metrics(32.0f);
    EXPECT_GT(m.Ascent, 0.0f);
    EXPECT_LT(m.Descent, 0.0f);
    for (float spacing : {1.0f, 1.5f, 2.0f}) {
        TextStyle style;
        style.LineSpacing = spacing;
        // Subtracting the one-line height cancels whatever the first line adds, which leaves one
        // baseline step: at spacing 1.5, one and a half line heights.
        EXPECT_NEAR(Lay("x\nx", style).Size().y - Lay("x", style).Size().y, m.LineHeight() * spacing, 1e-3f);
    }
    TextStyle bad;
    bad.LineSpacing = 0.0f;
    EXPECT_THROW(Lay("x", bad), std::invalid_argument);
    // Starts from a fresh style so that the negative width alone can cause the throw.
    bad = TextStyle{};
    bad.BoxWidth = -1.0f;
    EXPECT_THROW(Lay("x", bad), std::invalid_argument);
}

TEST_F(TextTest, GlyphAtlasPacksOnDemandMarksDirtyAndGrowsKeepingGlyphs) {
    // No other case uses size 96, so this atlas starts empty. Packing glyphs at this size
    // elsewhere in the suite could spoil the dirty and growth checks below.
    GlyphAtlas& atlas = Regular().Atlas(96);
    // This reference is read again after the atlas has grown, so glyph entries must keep their
    // address while others are added.
    const AtlasGlyph& a = atlas.Glyph(U'A');
    ASSERT_GT(a.Size.x, 0);
    EXPECT_TRUE(atlas.Dirty());
    atlas.ClearDirty();
    EXPECT_EQ(&atlas.Glyph(U'A'), &a);
    EXPECT_FALSE(atlas.Dirty()) << "a glyph already packed must not ask for an upload";
    // A space has nothing to draw, so asking for it changes no pixels and calls for no upload.
    EXPECT_EQ(atlas.Glyph(U' ').Size, glm::ivec2(0));
    EXPECT_FALSE(atlas.Dirty());

    const std::vector<std::uint8_t> before(atlas.Pixels());
    const int widthBefore = atlas.Width();
    const int heightBefore = atlas.Height();
    const int generation = atlas.Generation();
    // Two hundred ideographs at 96 pixels cover far more area than the atlas starts with, which
    // forces it to grow.
    for (char32_t c = 0x4E00; c < 0x4E00 + 200; ++c) {
        atlas.Glyph(c);
    }
    ASSERT_GT(atlas.Height(), heightBefore);
    EXPECT_EQ(atlas.Width(), widthBefore);
    EXPECT_GT(atlas.Generation(), generation);
    EXPECT_TRUE(atlas.Dirty());
    // 'A' kept its pixels; its uvs follow the new height.
    for (int y = 0; y < a.Size.y; ++y) {
        for (int x = 0; x < a.Size.x; ++x) {
            // Four bytes per pixel, with alpha at offset 3. The width has not changed, so the same
            // index finds the same pixel in the old copy and the grown buffer.
            const std::size_t at =
                (static_cast<std::size_t>(a.Pixel.y + y) * atlas.Width() + a.Pixel.x + x) * 4;
            ASSERT_EQ(atlas.Pixels()[at + 3], before[at + 3]);
            ASSERT_EQ(atlas.Pixels()[at], atlas.Pixels()[at + 3]) << "premultiplied white";
        }
    }
    // A uv is a pixel position divided by the atlas size. A glyph at row 64 has v 0.125 in a
    // height of 512 but 0.0625 in 1024, so growth must rewrite it.
    EXPECT_NEAR(a.UvMin.y * static_cast<float>(atlas.Height()), static_cast<float>(a.Pixel.y), 1e-3f);
    EXPECT_NEAR(a.UvMax.x * static_cast<float>(atlas.Width()), static_cast<float>(a.Pixel.x + a.Size.x),
                1e-3f);
    // A layout remembers which generation its uvs belong to.
    EXPECT_EQ(TextLayout::Lay(Regular(), "A", TextStyle{96}).AtlasGeneration(), atlas.Generation());
}

TEST(FontFailureTest, AMissingOrBrokenFileIsReportedAndLeavesAUsablePlaceholder) {
    // The process id keeps test runs going on at the same time from sharing the file.
    const auto junk = std::filesystem::temp_directory_path() /
                      ("wayfare_not_a_font_" + std::to_string(::getpid()) + ".ttf");
    {
        // The inner scope closes the stream, so the bytes are in the file before the font loader
        // opens it.
        std::ofstream out(junk, std::ios::binary);
        out << "this is not a font at all";
    }
    for (const std::string& path : {std::string("/nonexistent/fonts/Missing.ttf"), junk.string()}) {
        // A new capture for each path, so the count of one error belongs to this load alone.
        LogCapture log;
        std::unique_ptr<Font> font = Font::Load(path);
        ASSERT_NE(font, nullptr);
        EXPECT_FALSE(font->IsLoaded());
        EXPECT_EQ(log.Count(LogLevel::Error), 1);
        EXPECT_TRUE(log.Contains(path));
        // Still lays text out: one box per character, advancing the pen.
        const TextLayout layout = TextLayout::Lay(*font, "Hi 5", TextStyle{});
        // The placeholder follows the rule of real fonts: the space moves the pen but gets no
        // quad.
        EXPECT_EQ(layout.Quads().size(), 3u);
        EXPECT_GT(layout.Size().x, 0.0f);
        EXPECT_GT(layout.Size().y, 0.0f);
    }
    std::filesystem::remove(junk);

    // With a working fallback behind it, the broken font's text is drawn by the fallback.
    LogCapture log;
    std::unique_ptr<Font> broken = Font::Load("/nonexistent/fonts/Missing.ttf");
    std::unique_ptr<Font> real = Font::Load(FontPaths::System().Regular);
    // Passes a plain pointer; the unique_ptr here still owns the fallback font.
    broken->SetFallback(real.get());
    EXPECT_EQ(broken->Atlas(32).Glyph(U'H').Source, real.get());
}

} // namespace
} // namespace wf
