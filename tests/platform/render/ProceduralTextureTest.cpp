/*
 * Judges generated surface textures by their statistics, not against stored images. Each texture
 * is reduced to its mean colour, or to its mean brightness change between neighbouring pixels and
 * across the wrap, and the tests compare these figures with limits or with each other. Colours and
 * brightness are on the 0 to 255 scale.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/render/ProceduralTexture.h"

using namespace ovelka;
using namespace ovelka::render;

namespace {

constexpr int kSize = 64;

// The weights add up to 1, so white gives 255. Pixels lie row by row, four bytes each; x and y
// must be below the size, as nothing checks them here.
float Luma(const TextureData& t, int x, int y) {
    const uint8_t* p = &t.rgba[(size_t(y) * size_t(t.size) + size_t(x)) * 4];
    return 0.3f * p[0] + 0.59f * p[1] + 0.11f * p[2];
}

// Mean difference between columns x and x + 1 (or rows), and across the wrap from the last to the first.
struct Steps {
    float interior = 0, wrap = 0;
};
Steps ColumnSteps(const TextureData& t) {
    Steps s;
    for (int y = 0; y < t.size; ++y) {
        for (int x = 0; x + 1 < t.size; ++x) s.interior += std::abs(Luma(t, x + 1, y) - Luma(t, x, y));
        s.wrap += std::abs(Luma(t, 0, y) - Luma(t, t.size - 1, y));
    }
    // A row of 64 pixels has 63 inner steps and one wrap step, so the sums are divided by 64 * 63
    // = 4032 and by 64 to become comparable means.
    s.interior /= float(t.size * (t.size - 1));
    s.wrap /= float(t.size);
    return s;
}
Steps RowSteps(const TextureData& t) {
    Steps s;
    for (int x = 0; x < t.size; ++x) {
        for (int y = 0; y + 1 < t.size; ++y) s.interior += std::abs(Luma(t, x, y + 1) - Luma(t, x, y));
        s.wrap += std::abs(Luma(t, x, 0) - Luma(t, x, t.size - 1));
    }
    s.interior /= float(t.size * (t.size - 1));
    s.wrap /= float(t.size);
    return s;
}

// Alpha is left out: the loop goes on by four bytes but adds three.
vec3 Mean(const TextureData& t) {
    vec3 sum(0);
    for (size_t i = 0; i < t.rgba.size(); i += 4) sum += vec3(t.rgba[i], t.rgba[i + 1], t.rgba[i + 2]);
    return sum / float(t.size * t.size);
}

}  // namespace

class SurfaceTexture : public testing::TestWithParam<Surface> {};

TEST_P(SurfaceTexture, IsDeterministicAndTilesSeamlessly) {
    const TextureData a = BuildSurfaceTexture(GetParam(), kSize);
    const TextureData b = BuildSurfaceTexture(GetParam(), kSize);
    ASSERT_EQ(a.size, kSize);
    ASSERT_EQ(a.rgba.size(), size_t(kSize * kSize * 4));
    EXPECT_EQ(a.rgba, b.rgba);
    // Across the wrap the texture changes no more than between neighbours inside it (plus the odd seam).
    const Steps cols = ColumnSteps(a), rows = RowSteps(a);
    EXPECT_GT(cols.interior, 0.5f) << "a surface has detail";
    // An interior mean of 4 allows a wrap mean below 12. The constant 2 gives faint textures some
    // room, since the wrap mean rests on just 64 pixels.
    EXPECT_LT(cols.wrap, cols.interior * 2.5f + 2);
    EXPECT_LT(rows.wrap, rows.interior * 2.5f + 2);
}

INSTANTIATE_TEST_SUITE_P(Render, SurfaceTexture, testing::Values(Surface::Plaster, Surface::Wood, Surface::Stone),
                         [](const auto& info) { return std::string(EnumName(info.param)); });

TEST(SurfaceTextures, LookLikeWhatTheyAre) {
    const vec3 plaster = Mean(BuildSurfaceTexture(Surface::Plaster, kSize));
    const vec3 wood = Mean(BuildSurfaceTexture(Surface::Wood, kSize));
    const vec3 stone = Mean(BuildSurfaceTexture(Surface::Stone, kSize));
    EXPECT_GT(plaster.g, 150) << "pale plaster";
    // Ratios, so the wood may get lighter or darker as long as its hue stays: red over 1.2 times
    // green, and green over 1.2 times blue, put red above 1.44 times blue.
    EXPECT_GT(wood.r, wood.g * 1.2f) << "brown wood";
    EXPECT_GT(wood.g, wood.b * 1.2f) << "brown wood";
    EXPECT_LT(std::abs(stone.r - stone.b), 12) << "grey stone";
    EXPECT_LT(stone.g, plaster.g);
    // The boards run along u: the grain changes faster across them (down the rows) than along them.
    const TextureData w = BuildSurfaceTexture(Surface::Wood, kSize);
    // RowSteps compares each pixel with the one below it, so it measures the change across the
    // boards.
    EXPECT_GT(RowSteps(w).interior, ColumnSteps(w).interior * 1.5f);
}

TEST(SurfaceTextures, NoneIsPlainWhite) {
    const TextureData t = BuildSurfaceTexture(Surface::None, 4);
    for (size_t i = 0; i < t.rgba.size(); i += 4) {
        EXPECT_EQ(t.rgba[i], 255);
        EXPECT_EQ(t.rgba[i + 1], 255);
        EXPECT_EQ(t.rgba[i + 2], 255);
    }
}
