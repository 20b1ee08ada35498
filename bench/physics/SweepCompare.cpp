// sweep_compare [CASES] [SEED]: random upright capsules swept against random triangles (some without area), by the
// engine's exact sweep and by Bullet's convex cast, each case also settled by a referee that walks the motion in
// fine steps on the capsule's distance to the triangle and bisects the first touch. Prints how often the sweeps
// agree, the largest differences, and each case where the engine's sweep and the referee disagree; exits 1 if any
// does. scripts/sweep-compare runs it.
#include <cstdio>
#include <cstdlib>
#include <random>

#include "support/MeshSweeps.h"

using namespace ovelka;
using namespace ovelka::test;

namespace {

constexpr int kSteps = 4096;         // the referee's steps along a motion
constexpr float kSameDistance = 2e-3f;  // [Units: m] along the motion, two touches this close are the same

struct Case {
    Upright capsule;
    vec3 motion;
    std::vector<vec3> triangle;
};

float Gap(const Case& k, float t, vec3& away);

// Mostly a capsule clear of the triangle moving at a point near it, so that touches of every kind are common.
Case RandomCase(std::mt19937& random) {
    std::uniform_real_distribution<float> unit(-1, 1), size(0, 1);
    auto point = [&] { return vec3(unit(random), unit(random), unit(random)) * 2.0f; };
    Case k;
    vec3 away;
    do {
        k.capsule = {point(), 0.1f + 0.5f * size(random), size(random)};
        k.triangle = {point(), point(), point()};
        const float shape = size(random);
        if (shape < 0.05f) k.triangle[2] = glm::mix(k.triangle[0], k.triangle[1], size(random));  // in a line
        else if (shape < 0.07f) k.triangle[1] = k.triangle[2] = k.triangle[0];                   // a point
        const vec3 near = glm::mix(k.triangle[0], k.triangle[1], size(random)) * 0.5f +
                          glm::mix(k.triangle[0], k.triangle[2], size(random)) * 0.5f + point() * 0.3f;
        k.motion = (near - k.capsule.center) * (0.5f + size(random)) + point() * 0.05f;
    } while (glm::length(k.motion) < 1e-3f || (Gap(k, 0, away) <= 0 && size(random) < 0.9f));
    return k;
}

// The capsule's distance to the triangle after the fraction t of the motion, and the way out.
float Gap(const Case& k, float t, vec3& away) {
    const vec3 corners[3] = {k.triangle[0], k.triangle[1], k.triangle[2]};
    const Upright c{k.capsule.center + t * k.motion, k.capsule.radius, k.capsule.halfCylinder};
    return physics::Separation(c.Segment(), corners, away);
}

// The first touch, found by steps and bisection on the distance alone, if it presses into the triangle; and the
// smallest distance seen along the way.
SweepResult Referee(const Case& k, float& closest) {
    vec3 away;
    closest = Gap(k, 0, away);
    for (int i = 1; i <= kSteps; ++i) closest = std::min(closest, Gap(k, float(i) / kSteps, away));
    if (Gap(k, 0, away) <= 0) return {glm::dot(away, k.motion) < 0, 0, away, vec3(0)};
    for (int i = 1; i <= kSteps; ++i) {
        if (Gap(k, float(i) / kSteps, away) > 0) continue;
        float lo = float(i - 1) / kSteps, hi = float(i) / kSteps;
        for (int j = 0; j < 30; ++j) {
            const float mid = 0.5f * (lo + hi);
            (Gap(k, mid, away) > 0 ? lo : hi) = mid;
        }
        Gap(k, hi, away);
        if (glm::dot(away, k.motion) >= -1e-4f * glm::length(k.motion)) return {};  // it only grazes
        return {true, hi, away, vec3(0)};
    }
    return {};
}

bool Same(const SweepResult& a, const SweepResult& b, vec3 motion) {
    if (a.hit != b.hit) return false;
    if (!a.hit) return true;
    const float length = glm::length(motion), pressing = std::max(0.1f, -glm::dot(a.normal, motion) / length);
    return std::abs(a.fraction - b.fraction) * length <= kSameDistance / pressing;
}

void Print(const char* what, const Case& k, const SweepResult& own, const SweepResult& bullet,
           const SweepResult& referee) {
    std::printf("%s: centre %.9g %.9g %.9g radius %.9g half %.9g motion %.9g %.9g %.9g triangle", what,
                k.capsule.center.x, k.capsule.center.y, k.capsule.center.z, k.capsule.radius, k.capsule.halfCylinder,
                k.motion.x, k.motion.y, k.motion.z);
    for (vec3 v : k.triangle) std::printf(" %.9g %.9g %.9g", v.x, v.y, v.z);
    std::printf("\n  own %d %.6f, Bullet %d %.6f, referee %d %.6f\n", own.hit, own.fraction, bullet.hit,
                bullet.fraction, referee.hit, referee.fraction);
}

}  // namespace

int main(int argc, char** argv) {
    const long cases = argc > 1 ? std::atol(argv[1]) : 20000;
    std::mt19937 random(argc > 2 ? unsigned(std::atol(argv[2])) : 1u);
    long hits = 0, withBullet = 0, marginal = 0, wrong = 0;
    float largest = 0;
    for (long i = 0; i < cases; ++i) {
        const Case k = RandomCase(random);
        const PlacedMesh mesh(k.triangle, btTransform::getIdentity());
        const SweepResult own = OwnSweep(k.capsule, k.motion, mesh), bullet = BulletSweep(k.capsule, k.motion, mesh);
        hits += own.hit;
        if (own.hit && bullet.hit)
            largest = std::max(largest, std::abs(own.fraction - bullet.fraction) * glm::length(k.motion));
        if (Same(own, bullet, k.motion)) {
            ++withBullet;
            continue;
        }
        float closest;
        const SweepResult referee = Referee(k, closest);
        if (Same(own, referee, k.motion)) continue;
        if (closest > -kSameDistance) {  // it passes within a hair of the triangle: either answer is fair
            ++marginal;
            continue;
        }
        ++wrong;
        Print("the referee disagrees", k, own, bullet, referee);
    }
    std::printf("%ld cases, %ld touches: the same as Bullet's in %ld (%.3f%%), the largest difference of both "
                "touching %.2g m; %ld only graze; the referee disagrees with %ld\n",
                cases, hits, withBullet, 100.0 * double(withBullet) / double(cases), double(largest), marginal, wrong);
    return wrong == 0 ? 0 : 1;
}
