// Heap allocations of the whole process (support/AllocationCounter.h: C and C++ alike) while the player walks the
// Sandbox and looks around by touch and by mouse, the same round again and again: once each thing has happened, a
// round allocates nothing. Without the audio service: its play log still keeps strings. An executable of its own: the
// counter replaces the C allocator.
#include <gtest/gtest.h>

#include <string>

#include "support/AllocationCounter.h"
#include "support/World.h"

namespace ovelka::test {
namespace {

constexpr double kRound = 4;  // seconds

// A round of the walk: forward, a look by a finger on the free screen, a look with the locked mouse, stop.
std::string Round(int k) {
    const std::string t = std::to_string(k * kRound);
    return t + " key down w\n" + t + " touch 0 began 1400 600\n+0.1 touch 0 moved 1500 600\n+0.1 touch 0 moved 1600 620\n"
           "+0.1 touch 0 ended 1600 620\n+0.5 mouse down right\n+0.05 mouse up right\n+0.1 mouse move -60 0\n"
           "+0.1 mouse move -60 -10\n+0.2 mouse down right\n+0.05 mouse up right\n+2 key up w\n";
}

TEST(SteadyWalk, RoundsOfWalkingAndLookingAroundAllocateNothing) {
    World world({.services = app::service::All & ~app::service::Audio});
    ASSERT_TRUE(world.LoadFile("scenes/Sandbox.json"));
    constexpr int kRounds = 4;
    std::string script;
    for (int k = 0; k < kRounds; ++k) script += Round(k);
    world.Script(script);
    world.Seconds(kRound);  // the first round: whatever a walk needs is made once
    const vec3 start = world.Object("Player").transform().Position();
    for (int k = 1; k < kRounds; ++k) {
        const long before = Allocations();
        world.Seconds(kRound);
        EXPECT_EQ(Allocations() - before, 0) << "allocations in round " << k + 1;
    }
    EXPECT_GT(glm::length(world.Object("Player").transform().Position() - start), 1.0f) << "the player walked";
}

}  // namespace
}  // namespace ovelka::test
