/*
 * These tests paint the game's whole sprite catalog into one atlas and check the result both by
 * name and by pixel. The atlas is built once for the suite, and the tests only read it, so they
 * don't depend on each other's order. A typical check looks up a region by sprite name, walks its
 * rectangle and reads four bytes per pixel, the fourth being alpha. The checks cover names and
 * sizes, ink, tintable glyphs, building silhouettes, decoration shadows and the finger's pivot.
 */
#include "game/art/SpriteCatalog.h"

#include "platform/art/ArtAtlas.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace wf {
namespace {

// Painting the game's atlas is the slow part; every test looks at the same one.
class SpriteCatalogTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { _atlas = std::make_unique<ArtAtlas>(SpriteCatalog()); }
    static void TearDownTestSuite() { _atlas.reset(); }

    // Valid only between suite set-up and tear-down, since outside them the pointer is null.
    static const ArtAtlas& Atlas() { return *_atlas; }
    // Takes atlas coordinates, not sprite ones, so callers add the region's corner first. In an
    // atlas 100 wide, x 3 and y 2 give byte (2 * 100 + 3) * 4 = 812. Nothing checks the range
    // here.
    static const std::uint8_t* Pixel(int x, int y) {
        return &_atlas->Pixels()[(static_cast<std::size_t>(y) * _atlas->Width() + x) * 4];
    }
    static const AtlasRegion& Region(std::string_view name) {
        const AtlasRegion* r = _atlas->Find(name);
        // A function that returns a value can't use ASSERT, so a missing name throws. GoogleTest
        // then fails that one test instead of crashing on a null region.
        if (r == nullptr) {
            throw std::runtime_error("no sprite " + std::string(name));
        }
        return *r;
    }

private:
    static inline std::unique_ptr<ArtAtlas> _atlas;
};

TEST_F(SpriteCatalogTest, EveryColourFamilyAndKindHasItsSpritesAtItsSize) {
    // Families and styles count from 0 but grades from 1, which is why the loops below start grade
    // at 1.
    EXPECT_EQ(BuildingSpriteName(4, 2, 3), "building_c4_s2_g3");
    EXPECT_EQ(CarSpriteName(2), "car_c2");
    struct Expected {
        std::string Name;
        glm::ivec2 Size;
    };
    std::vector<Expected> expected{{"white_circle", {128, 128}},
                                   {"selection_ring", {128, 128}},
                                   {std::string(RoadSpriteName), {14, 30}}, // a pixel inside each edge
                                   {"finger", {128, 128}},                  // the tutorial shows it large
                                   {"popup_panel", {128, 128}},
                                   {"popup_tail", {64, 32}},
                                   {"progress_bar", {256, 40}}};
    for (const char* icon :
         {"lock", "key", "coin", "star", "star_unlit", "gear", "sound_on", "sound_off", "vibration",
          "status_enough", "status_short", "upgrade_speed", "upgrade_income", "upgrade_exp"}) {
        expected.push_back({icon, {96, 96}});
    }
    expected.push_back({"income_label", {96, 64}});
    expected.push_back({"income_pill", {160, 64}});
    for (std::string_view decor : DecorationSpriteNames) {
        expected.push_back({std::string(decor), {96, 96}});
    }
    for (int color = 0; color < SpriteColorCount; ++color) {
        expected.push_back({CarSpriteName(color), {128, 70}});
        for (int style = 0; style < SpriteStyleCount; ++style) {
            for (int grade = 1; grade <= SpriteGradeCount; ++grade) {
                expected.push_back({BuildingSpriteName(color, style, grade), {128, 128}});
            }
        }
    }
    // The lookups below prove that each expected name exists, and the equal count rules out
    // extras. A sprite added to the catalog therefore needs a row in this list too.
    EXPECT_EQ(SpriteCatalog().size(), expected.size()) << "a sprite the test does not know of";
    for (const Expected& e : expected) {
        const AtlasRegion* region = Atlas().Find(e.Name);
        ASSERT_NE(region, nullptr) << e.Name;
        EXPECT_EQ(region->Size, e.Size) << e.Name;
    }
    // One step past the end in family, style and grade must each find nothing.
    EXPECT_EQ(Atlas().Find("building_c5_s0_g1"), nullptr);
    EXPECT_EQ(Atlas().Find(BuildingSpriteName(0, SpriteStyleCount, 1)), nullptr);
    EXPECT_EQ(Atlas().Find(BuildingSpriteName(0, 0, SpriteGradeCount + 1)), nullptr);
}

TEST_F(SpriteCatalogTest, EverySpriteHasInkAndColourFamiliesDiffer) {
    for (const SpriteRecipe& recipe : SpriteCatalog()) {
        const AtlasRegion& r = Region(recipe.Name);
        int opaque = 0;
        for (int y = 0; y < r.Size.y; ++y) {
            for (int x = 0; x < r.Size.x; ++x) {
                opaque += Pixel(r.Pixel.x + x, r.Pixel.y + y)[3] > 128 ? 1 : 0;
            }
        }
        // More than a twentieth of the area must be over half opaque. For a 128 x 128 sprite,
        // 16384 / 20 is 819, so 820 pixels pass.
        EXPECT_GT(opaque, r.Size.x * r.Size.y / 20) << r.Name << " is nearly empty";
    }
    // The same building in two families must not come out the same colour.
    const AtlasRegion& blue = Region(BuildingSpriteName(0, 0, 1));
    const AtlasRegion& orange = Region(BuildingSpriteName(4, 0, 1));
    int differing = 0;
    for (int y = 0; y < blue.Size.y; ++y) {
        for (int x = 0; x < blue.Size.x; ++x) {
            const std::uint8_t* a = Pixel(blue.Pixel.x + x, blue.Pixel.y + y);
            const std::uint8_t* b = Pixel(orange.Pixel.x + x, orange.Pixel.y + y);
            // Only red and blue are compared, so a difference in green alone doesn't count.
            differing += (a[0] != b[0] || a[2] != b[2]) ? 1 : 0;
        }
    }
    EXPECT_GT(differing, blue.Size.x * blue.Size.y / 20);
}

TEST_F(SpriteCatalogTest, TintedGlyphsArePureWhite) {
    // A button or a city tints these: any colour of their own would tint wrong.
    for (const char* name :
         {"white_circle", "selection_ring", "gear", "sound_on", "sound_off", "vibration"}) {
        const AtlasRegion& r = Region(name);
        for (int y = 0; y < r.Size.y; ++y) {
            for (int x = 0; x < r.Size.x; ++x) {
                const std::uint8_t* p = Pixel(r.Pixel.x + x, r.Pixel.y + y);
                // The atlas holds premultiplied colour, so white at alpha 128 is stored as 128,
                // 128, 128, 128, and a clear pixel must be all zeros. ASSERT stops at the first
                // bad pixel instead of reporting thousands.
                ASSERT_TRUE(p[0] == p[3] && p[1] == p[3] && p[2] == p[3]) << name << " at " << x << ", " << y;
            }
        }
    }
}

// Pixels of a region whose alpha is above half, row by row.
std::vector<bool> Silhouette(const ArtAtlas& atlas, const AtlasRegion& r) {
    std::vector<bool> mask(static_cast<std::size_t>(r.Size.x) * r.Size.y);
    for (int y = 0; y < r.Size.y; ++y) {
        for (int x = 0; x < r.Size.x; ++x) {
            const std::size_t at =
                (static_cast<std::size_t>(r.Pixel.y + y) * atlas.Width() + r.Pixel.x + x) * 4;
            mask[static_cast<std::size_t>(y) * r.Size.x + x] = atlas.Pixels()[at + 3] > 128;
        }
    }
    return mask;
}

TEST_F(SpriteCatalogTest, BuildingStylesDifferInShapeAndGrowWithTheGrade) {
    for (int color = 0; color < SpriteColorCount; ++color) {
        std::vector<std::vector<bool>> shapes;
        for (int style = 0; style < SpriteStyleCount; ++style) {
            // Starting again from zero for each style means grade 1 must have some ink, and each
            // later grade strictly more than the one before.
            std::size_t previousInk = 0;
            for (int grade = 1; grade <= SpriteGradeCount; ++grade) {
                const std::string name = BuildingSpriteName(color, style, grade);
                shapes.push_back(Silhouette(Atlas(), Region(name)));
                const auto ink =
                    static_cast<std::size_t>(std::count(shapes.back().begin(), shapes.back().end(), true));
                EXPECT_GT(ink, previousInk) << name << " is no bigger than the grade below";
                previousInk = ink;
            }
        }
        // A style painted like another one would leave the map with fewer looks than it asks for:
        // of the pixels either of two styles of one grade covers, a tenth or more is covered by one only.
        for (int grade = 0; grade < SpriteGradeCount; ++grade) {
            for (int a = 0; a < SpriteStyleCount; ++a) {
                for (int b = a + 1; b < SpriteStyleCount; ++b) {
                    // Shapes were pushed style by style with the grades inside, and grade counts
                    // from 0 here. With three grades, style 2 at its last grade is entry 2 * 3 + 2
                    // = 8.
                    const auto& maskA = shapes[static_cast<std::size_t>(a * SpriteGradeCount + grade)];
                    const auto& maskB = shapes[static_cast<std::size_t>(b * SpriteGradeCount + grade)];
                    std::size_t either = 0;
                    std::size_t onlyOne = 0;
                    for (std::size_t i = 0; i < maskA.size(); ++i) {
                        either += (maskA[i] || maskB[i]) ? 1 : 0;
                        onlyOne += maskA[i] != maskB[i] ? 1 : 0;
                    }
                    // Multiplying avoids a rounded division. If either is 5000, 501 differing
                    // pixels pass and 500 don't; two empty masks fail as well.
                    EXPECT_GT(onlyOne * 10, either)
                        << "colour " << color << " grade " << grade + 1 << ": styles " << a << " and " << b
                        << " share a silhouette";
                }
            }
        }
    }
}

TEST_F(SpriteCatalogTest, DecorationsAreQuietAndStandOnASoftShadow) {
    for (std::string_view name : DecorationSpriteNames) {
        const AtlasRegion& r = Region(name);
        int lowestOpaqueRow = -1;
        int darkest = 255;
        for (int y = 0; y < r.Size.y; ++y) {
            for (int x = 0; x < r.Size.x; ++x) {
                const std::uint8_t* p = Pixel(r.Pixel.x + x, r.Pixel.y + y);
                // At full alpha the premultiplied bytes equal the real colour, so the brightness
                // isn't darkened by part cover. Rows run downwards, so the last one stored is the
                // lowest.
                if (p[3] == 255) {
                    lowestOpaqueRow = y;
                    darkest = std::min(darkest, (p[0] + p[1] + p[2]) / 3);
                }
            }
        }
        ASSERT_GE(lowestOpaqueRow, 0) << name;
        // An edge fades out within one pixel; only the soft shadow reaches further below the foot.
        int shadow = 0;
        // A sprite whose opaque part reaches its bottom row leaves no rows to scan and so fails
        // the shadow check.
        for (int y = lowestOpaqueRow + 2; y < r.Size.y; ++y) {
            for (int x = 0; x < r.Size.x; ++x) {
                const int a = Pixel(r.Pixel.x + x, r.Pixel.y + y)[3];
                shadow += (a > 0 && a < 100) ? 1 : 0;
            }
        }
        // For a sprite 96 wide this asks for at least 25 faint pixels.
        EXPECT_GT(shadow, r.Size.x / 4) << name << " has no soft ground shadow";
        // No near-black ink: decorations outline in a shade of their own colour.
        EXPECT_GT(darkest, 60) << name;
    }
}

TEST_F(SpriteCatalogTest, PointingHandsPivotIsItsFingertip) {
    // Opaque just below the pivot, clear well above it.
    const AtlasRegion& finger = Region("finger");
    const int tipX = finger.Pixel.x + static_cast<int>(finger.Pivot.x * finger.Size.x);
    // The pivot is a fraction of the size measured from the bottom, while pixel rows count from
    // the top, hence the flip. A pivot y of 0.75 in a 128 high sprite lands 32 rows down.
    const int tipY = finger.Pixel.y + static_cast<int>((1.0f - finger.Pivot.y) * finger.Size.y);
    EXPECT_EQ(Pixel(tipX, tipY + 4)[3], 255);
    // The pivot must lie at least four rows below the region's top, or this would read outside the
    // finger's own sprite.
    EXPECT_EQ(Pixel(tipX, tipY - 4)[3], 0);
}

} // namespace
} // namespace wf
