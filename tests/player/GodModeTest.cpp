// God mode: the flag the ghost reads, and the items pulled to the player on creation.
#include <gtest/gtest.h>

#include "platform/tween/TweenSystem.h"
#include "player/GodMode.h"
#include "support/World.h"

using namespace ovelka;
using namespace ovelka::test;

namespace {

// The player stands at fractional coordinates, so a whole-unit spot can only be whole relative to
// the player, not to the world. The order of _items decides which random offsets an item gets.
std::string PlayerScene(bool isGod) {
    return R"(
        {"name": "Key", "position": [-5, 0, 2]},
        {"name": "Crowbar", "position": [3, 0.5, 8]},
        {"name": "Skull", "position": [0, 2, -6]},
        {"name": "Player", "position": [10.5, 1.25, -3.75], "components": [
            {"type": "GodMode", "_isGod": )" +
           std::string(isGod ? "true" : "false") +
           R"(, "_items": [{"ref": "Key"}, {"ref": "Crowbar"}, {"ref": "Skull"}]}]})";
}

// In the same order as _items in the scene, so index i also picks the matching entry of the
// expected positions.
const char* const kItems[] = {"Key", "Crowbar", "Skull"};

}  // namespace

TEST(GodMode, OffNothingMoves) {
    World w;
    w.Load(PlayerScene(false));
    EXPECT_FALSE(w.scene().Find("Player")->GetComponent<GodMode>()->IsGod());
    EXPECT_EQ(w.Service<tween::TweenSystem>().ActiveCount(), 0u);
    // Longer than the 0.3 second flight, so a pull started by mistake would have finished and
    // shown up in the positions.
    w.Seconds(0.5);
    EXPECT_EQ(w.scene().Find("Key")->transform().Position(), vec3(-5, 0, 2));
    EXPECT_EQ(w.scene().Find("Crowbar")->transform().Position(), vec3(3, 0.5f, 8));
    EXPECT_EQ(w.scene().Find("Skull")->transform().Position(), vec3(0, 2, -6));
}

TEST(GodMode, OnEachItemFliesIn03SecondsToAWholeUnitSpot4UnitsAboveThePlayer) {
    World w;
    w.Load(PlayerScene(true));
    const vec3 p = w.scene().Find("Player")->transform().Position();
    EXPECT_TRUE(w.scene().Find("Player")->GetComponent<GodMode>()->IsGod());
    // Counted before any frame has been run by the test: loading the scene already starts one
    // tween per item.
    EXPECT_EQ(w.Service<tween::TweenSystem>().ActiveCount(), 3u);

    // The offsets are drawn from the engine's random source, x then z, item by item in list order.
    Random draws(w.engine().options().seed);
    vec3 expected[3];
    for (vec3& e : expected) {
        // Range leaves out its upper end, so the draws are 0 to 3. They go into separate variables
        // because C++ does not fix the order in which the arguments of vec3 are evaluated, and x
        // has to be drawn before z. Draws of 3 and 1 give (13.5, 5.25, -2.75).
        const float a = float(draws.Range(0, 4));
        const float b = float(draws.Range(0, 4));
        e = p + vec3(a, 4, b);
    }

    w.Seconds(0.15);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(kItems[i]);
        const vec3 at = w.scene().Find(kItems[i])->transform().Position();
        EXPECT_GT(glm::distance(at, expected[i]), 0.1f);  // under way, not there at once
    }
    w.Seconds(0.15);
    // One frame beyond the 0.3 seconds, so the checks do not hang on the flight ending exactly in
    // the last frame.
    w.Frames();
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(kItems[i]);
        const vec3 offset = w.scene().Find(kItems[i])->transform().Position() - p;
        EXPECT_NEAR(offset.y, 4, 1e-4f);
        for (float o : {offset.x, offset.z}) {
            EXPECT_NEAR(o, std::round(o), 1e-4f);
            EXPECT_GE(std::round(o), 0);
            EXPECT_LE(std::round(o), 3);
        }
        EXPECT_LT(glm::distance(p + offset, expected[i]), 1e-4f);
    }
    // Finished tweens leave the system, so the count falls from 3 back to 0.
    EXPECT_EQ(w.Service<tween::TweenSystem>().ActiveCount(), 0u);
}
