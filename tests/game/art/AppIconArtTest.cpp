// The game's icon as files and the window take it: straight alpha, clear round the rounded square,
// the same picture at every size.
#include "game/art/AppIconArt.h"

#include <gtest/gtest.h>
#include <stdexcept>

namespace wf::art {
namespace {

struct Pixel {
    int R, G, B, A;
};

Pixel At(const std::vector<std::uint8_t>& rgba, int size, int x, int y) {
    const std::size_t i = (std::size_t(y) * std::size_t(size) + std::size_t(x)) * 4;
    return {rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
}

TEST(AppIconArtTest, TheIconIsClearAtItsCornersOpaqueInsideAndTheSameAtEverySize) {
    for (int size : {16, 48, 192, 512}) {
        const std::vector<std::uint8_t> icon = AppIconRgba(size);
        ASSERT_EQ(icon.size(), std::size_t(size) * std::size_t(size) * 4) << size;
        EXPECT_EQ(At(icon, size, 0, 0).A, 0) << size << ": the rounded square leaves the corner clear";
        EXPECT_EQ(At(icon, size, size - 1, size - 1).A, 0) << size;
        // The sea at the left edge's middle, the white city disc near the lower left.
        const Pixel sea = At(icon, size, size / 10, size / 2);
        EXPECT_EQ(sea.A, 255) << size;
        EXPECT_GT(sea.B, sea.R + 60) << size << ": the sea is blue";
        const Pixel city = At(icon, size, size * 31 / 100, size * 66 / 100);
        EXPECT_GT(std::min({city.R, city.G, city.B}), 230) << size << ": the city disc is white";
    }
}

// A file or a window icon is straight alpha: a half-covered edge pixel keeps the sea's colour
// instead of the darker premultiplied one, which would ring the icon with a dark fringe.
TEST(AppIconArtTest, EdgePixelsKeepTheirColourAtPartCover) {
    constexpr int Size = 50; // the square's edge (3 units in) then runs through the middle of pixel 1
    const std::vector<std::uint8_t> icon = AppIconRgba(Size);
    const Pixel inside = At(icon, Size, 4, Size / 2);
    bool sawEdge = false;
    for (int x = 0; x < 4; ++x) {
        const Pixel edge = At(icon, Size, x, Size / 2);
        if (edge.A > 20 && edge.A < 235) {
            sawEdge = true;
            EXPECT_NEAR(edge.B, inside.B, 24) << "x " << x << " alpha " << edge.A;
        }
    }
    EXPECT_TRUE(sawEdge) << "the left edge has a part-covered pixel to look at";
}

TEST(AppIconArtTest, ASizeBelowOneIsRefused) {
    EXPECT_THROW(AppIconRgba(0), std::invalid_argument);
    EXPECT_THROW(AppIconRgba(-4), std::invalid_argument);
}

} // namespace
} // namespace wf::art
