#include "ProceduralTexture.h"

#include <algorithm>
#include <cmath>

namespace ovelka::render {

namespace {

uint32_t Hash(int x, int y, uint32_t seed) {
    uint32_t h = uint32_t(x) * 0x8da6b343u ^ uint32_t(y) * 0xd8163841u ^ seed * 0xcb1ab31fu;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    return h ^ (h >> 15);
}

float Unit(uint32_t h) { return float(h & 0xffffffu) / float(0xffffff); }

int Wrap(int v, int period) { return ((v % period) + period) % period; }

// Value noise on a lattice of px by py cells that repeats, so the texture tiles.
float Noise(float x, float y, int px, int py, uint32_t seed) {
    const int ix = int(std::floor(x)), iy = int(std::floor(y));
    const float fx = x - float(ix), fy = y - float(iy);
    const float sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
    auto at = [&](int dx, int dy) { return Unit(Hash(Wrap(ix + dx, px), Wrap(iy + dy, py), seed)); };
    const float a = at(0, 0) + (at(1, 0) - at(0, 0)) * sx;
    const float b = at(0, 1) + (at(1, 1) - at(0, 1)) * sx;
    return a + (b - a) * sy;
}

// Octaves of noise over u, v in [0, 1): the first octave has px by py cells (stretched where they differ).
float Fbm(float u, float v, int px, int py, int octaves, uint32_t seed) {
    float sum = 0, amplitude = 0.5f, norm = 0;
    for (int o = 0; o < octaves; ++o) {
        sum += amplitude * Noise(u * float(px), v * float(py), px, py, seed + uint32_t(o));
        norm += amplitude;
        amplitude *= 0.5f;
        px *= 2;
        py *= 2;
    }
    return sum / norm;
}

float Fbm(float u, float v, int period, int octaves, uint32_t seed) { return Fbm(u, v, period, period, octaves, seed); }

float Fract(float x) { return x - std::floor(x); }

struct Texel {
    float r, g, b, roughness;
};

// Old lime plaster: pale, clouded with damp and grime that ran down, fine grit and hairline cracks.
Texel Plaster(float u, float v) {
    const float cloud = Fbm(u, v, 3, 5, 11);
    const float grit = Fbm(u, v, 96, 2, 23);
    const float damp = std::clamp((Fbm(u, v, 2, 5, 37) - 0.52f) * 4.0f, 0.0f, 1.0f);
    const float runs = std::clamp((Fbm(u, v, 24, 2, 3, 53) - 0.55f) * 3.0f, 0.0f, 1.0f);  // streaks down the wall
    const float crackField = std::abs(Fbm(u, v, 4, 5, 61) - 0.5f);
    const float crack = std::clamp(1.0f - crackField * 90.0f, 0.0f, 1.0f) * std::clamp((Fbm(u, v, 3, 2, 67) - 0.58f) * 10.0f, 0.0f, 1.0f);
    float tone = 0.80f + 0.16f * (cloud - 0.5f) + 0.08f * (grit - 0.5f);
    tone *= 1 - 0.3f * damp - 0.14f * runs - 0.25f * crack;
    return {tone * 0.96f, tone * 0.94f, tone * (0.86f - 0.05f * damp), 0.9f + 0.1f * grit};
}

// Floor boards along u: six boards per repeat, each its own tone and stretch of grain, butted end to end at
// staggered joints, with dark seams.
Texel Wood(float u, float v) {
    constexpr int kBoards = 6;
    const float across = v * kBoards;
    const int board = int(std::floor(across));
    const float inBoard = across - float(board);
    const float joint = Unit(Hash(board, 2, 9));                       // where this board's end joint lies
    const float along = Fract(u - joint);
    const float offset = Unit(Hash(board, 0, 5));
    // Long grain lines: stretched noise bends them, the rings' spacing varies slowly along the board.
    const float bend = Fbm(Fract(u + offset), v, 2, 16, 3, 41);
    const float rings = inBoard * 5.0f + bend * 4.0f + offset * 10.0f;
    const float ring = Fract(rings);
    const float grain = std::pow(std::abs(ring - 0.5f) * 2.0f, 3.0f);  // thin dark lines
    const float streak = Fbm(Fract(u + offset), v, 4, 64, 3, 43);
    const float boardTone = 0.78f + 0.4f * (Unit(Hash(board, 3, 7)) - 0.5f);
    const float wear = Fbm(u, v, 3, 3, 47);
    const float seam = std::min(inBoard, 1 - inBoard) < 0.012f || std::min(along, 1 - along) < 0.003f
                           ? 0.3f
                           : 1.0f;
    const float tone = boardTone * (0.62f + 0.22f * grain + 0.3f * (streak - 0.5f) + 0.12f * (wear - 0.5f)) * seam;
    return {tone * 0.64f, tone * 0.43f, tone * 0.27f, 0.5f + 0.35f * grain + 0.15f * wear};
}

// Rough-cut blocks in staggered courses of uneven lengths, pitted, with sunken and broken mortar.
Texel Stone(float u, float v) {
    constexpr int kCourses = 4, kBlocks = 3;
    const float y = v * kCourses;
    const int course = int(std::floor(y));
    const float fy = y - float(course);
    // The joints of this course, each moved a little from even spacing; x runs along the course.
    const float x = Fract(u + Unit(Hash(course, 0, 17)));
    auto joint = [&](int k) {
        const int w = Wrap(k, kBlocks);
        return (float(k) + 0.35f * (Unit(Hash(w, course, 19)) - 0.5f)) / kBlocks;
    };
    int block = kBlocks - 1;
    float left = joint(kBlocks - 1) - 1, right = joint(0);
    for (int k = 0; k < kBlocks; ++k)
        if (x >= joint(k) && x < joint(k + 1)) {
            block = k;
            left = joint(k);
            right = joint(k + 1);
        }
    if (x >= joint(kBlocks)) {  // the first block, wrapped round from the end of the course
        block = 0;
        left = joint(kBlocks);
        right = joint(kBlocks + 1);
    }
    const float ex = std::min(x - left, right - x) * kCourses;  // in course heights
    const float edge = std::min(ex, std::min(fy, 1 - fy));
    const float rough = Fbm(u, v, 8, 5, 71);
    const float pits = std::clamp((Fbm(u, v, 48, 2, 73) - 0.62f) * 6.0f, 0.0f, 1.0f);
    const float mortar = std::clamp((edge - 0.035f - 0.07f * rough) * 14.0f, 0.0f, 1.0f);
    const uint32_t id = Hash(block, course, 13);
    const float blockTone = 0.7f + 0.35f * (Unit(id) - 0.5f);
    const float warm = (Unit(id >> 7) - 0.5f) * 0.08f;
    const float face = 0.78f + 0.45f * (rough - 0.5f) - 0.25f * pits + 0.12f * std::min(edge * 4.0f, 1.0f);
    const float tone = (0.35f + 0.65f * mortar) * blockTone * face;
    return {tone * (0.6f + warm), tone * 0.59f, tone * (0.56f - warm), 0.97f - 0.1f * mortar};
}

uint8_t Byte(float v) { return uint8_t(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

}  // namespace

TextureData BuildSurfaceTexture(Surface surface, int size) {
    TextureData t;
    t.size = size;
    t.rgba.resize(size_t(size) * size_t(size) * 4);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const float u = (float(x) + 0.5f) / float(size), v = (float(y) + 0.5f) / float(size);
            Texel c{1, 1, 1, 0.8f};
            switch (surface) {
                case Surface::None: break;
                case Surface::Plaster: c = Plaster(u, v); break;
                case Surface::Wood: c = Wood(u, v); break;
                case Surface::Stone: c = Stone(u, v); break;
            }
            uint8_t* p = &t.rgba[(size_t(y) * size_t(size) + size_t(x)) * 4];
            p[0] = Byte(c.r);
            p[1] = Byte(c.g);
            p[2] = Byte(c.b);
            p[3] = Byte(c.roughness);
        }
    return t;
}

}  // namespace ovelka::render
