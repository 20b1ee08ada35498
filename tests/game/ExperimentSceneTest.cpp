// The house, "ExperimentScene": it loads with its baked navigation mesh as fresh (the suite fails on a stale bake),
// the ghost sleeps on the mesh, and every interactable says what it is.
#include <gtest/gtest.h>

#include "enemy/Ovelka.h"
#include "game/MissionUITrigger.h"
#include "interaction/Door.h"
#include "interaction/InteractionBase.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Camera.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Canvas.h"
#include "support/World.h"

using namespace ovelka;
using namespace ovelka::test;

TEST(ExperimentScene, LoadsWithItsBakedNavigationMeshFreshAndTheGhostAsleepOnIt) {
    World world;  // strict: a missing or stale baked mesh is a warning
    ASSERT_TRUE(world.LoadFile("scenes/ExperimentScene.json"));
    world.Seconds(1);
    EXPECT_EQ(world.Logged(LogLevel::Info, "building"), 0u) << "the baked file was loaded as it is";
    EXPECT_TRUE(world.Get<NavMeshAgent>("Ovelka").IsOnNavMesh());
    EXPECT_EQ(world.Get<Ovelka>("Ovelka").CurrentState(), Ovelka::State::Idle) << "asleep until the double door";
}

TEST(ExperimentScene, EveryInteractableSaysWhatItIsAndTheLockedDoorNamesItsKey) {
    World world;
    ASSERT_TRUE(world.LoadFile("scenes/ExperimentScene.json"));
    world.Frames(1);
    // Counted so that the loop cannot pass by finding nothing. The bound below is a minimum, so
    // adding interactables to the house does not break the test.
    size_t interactables = 0;
    for (InteractionBase* i : world.scene().FindObjectsOfType<InteractionBase>(true)) {
        if (!i->IsInteractable()) continue;
        ++interactables;
        EXPECT_FALSE(i->InteractionDescription().empty()) << i->gameObject().Name() << " has no description";
    }
    EXPECT_GE(interactables, 20u) << "doors, drawers, hiding spots, wheels, items and placing spots";
    size_t locked = 0;
    for (Door* d : world.scene().FindObjectsOfType<Door>(true)) {
        if (!d->IsLocked()) continue;
        ++locked;
        // Both searches are case-sensitive: the description needs "Locked" with a capital and
        // "key" without one.
        EXPECT_NE(d->InteractionDescription().find("Locked"), std::string::npos) << d->gameObject().Name();
        EXPECT_NE(d->InteractionDescription().find("key"), std::string::npos) << d->gameObject().Name();
    }
    // An exact count: locking another door in the scene file means changing this number too.
    EXPECT_EQ(locked, 1u) << "the study";
}

TEST(ExperimentScene, ThePlayersDebugCanvasShowsOnlyWithTheDeveloperOverlay) {
    World world;
    ASSERT_TRUE(world.LoadFile("scenes/ExperimentScene.json"));
    world.Seconds(0.5);
    const auto& canvas = world.Get<ui::Canvas>("DebugCanvas");
    EXPECT_FALSE(canvas.Enabled()) << "nothing for developers on a player's screen";
    // The first tap of the key shows the canvas and the second hides it. The key is released for a
    // frame in between, so that the next key down is a new press.
    for (bool shown : {true, false}) {
        world.Input("key down f1");
        world.Frames(1);
        world.Input("key up f1");
        world.Frames(1);
        EXPECT_EQ(canvas.Enabled(), shown);
    }
}

TEST(ExperimentScene, TheRitualsCutSceneIsSeenThroughItsOwnCameraThenThePlayersAgain) {
    World world;
    ASSERT_TRUE(world.LoadFile("scenes/ExperimentScene.json"));
    world.Frames(1);
    // Kept as a pointer because the last check asks for the very same camera, not just one with
    // the same name.
    const render::Camera* player = render::Camera::Main(world.scene());
    ASSERT_NE(player, nullptr);
    world.Input("call CutSceneManager/CutSceneManager.PlayCutScene");
    world.Frames(2);
    const render::Camera* during = render::Camera::Main(world.scene());
    ASSERT_NE(during, nullptr) << "nothing would be drawn";
    EXPECT_EQ(during->gameObject().Name(), "CutScene");
    // Must be longer than the cut scene's duration in the scene file; if that grows past this
    // wait, the wait has to grow with it.
    world.Seconds(4.5);
    EXPECT_EQ(render::Camera::Main(world.scene()), player);
}

TEST(ExperimentScene, HintsThatTheWalkingPlayerCanSeeTogetherNeverShareALine) {
    // Each hint volume "Tip Trigger N" or "Control Tip Trigger N" shows the line "Tip N" or "Control Tip N". Where two
    // volumes are nearer than the player's width, the player stands in both, and both lines show at once.
    World world;
    ASSERT_TRUE(world.LoadFile("scenes/ExperimentScene.json"));
    world.Frames(1);
    // The space in which the player's centre touches a hint volume, with the line that volume
    // shows.
    struct Volume {
        vec3 min, max;
        GameObject* line;
    };
    std::vector<Volume> volumes;
    for (MissionUITrigger* t : world.scene().FindObjectsOfType<MissionUITrigger>(true)) {
        std::string line = t->gameObject().Name();
        // Cuts the eight characters of "Trigger ", so "Control Tip Trigger 2" becomes "Control Tip
        // 2". A trigger object named without that word would make erase throw std::out_of_range.
        line.erase(line.find("Trigger "), 8);
        // Growing the box by the radius lets the player be treated as a point: two volumes up to
        // 0.7 m apart then overlap. Only the size and the object's position are used, so a volume
        // has to be unscaled, unrotated and centred on its object.
        const vec3 half = t->gameObject().GetComponent<BoxCollider>()->Size() * 0.5f + vec3(0.35f);  // its radius
        const vec3 at = t->transform().Position();
        volumes.push_back({at - half, at + half, &world.AnyObject(line)});
        // The lines are all switched on together, and the frame after the loop runs before their
        // screen rectangles are read.
        volumes.back().line->SetActive(true);
    }
    ASSERT_GE(volumes.size(), 8u) << "the mission lines and the control tips";
    world.Frames(1);
    size_t neighbours = 0;
    for (size_t i = 0; i < volumes.size(); ++i)
        for (size_t j = i + 1; j < volumes.size(); ++j) {
            const Volume &a = volumes[i], &b = volumes[j];
            // Boxes are apart if a gap separates them on at least one axis. The comparison is
            // strict, so boxes that just touch still count as neighbours.
            if (glm::any(glm::lessThan(a.max, b.min)) || glm::any(glm::lessThan(b.max, a.min))) continue;
            ++neighbours;
            const ui::Rect& ra = a.line->GetComponent<ui::RectTransform>()->ScreenRect();
            const ui::Rect& rb = b.line->GetComponent<ui::RectTransform>()->ScreenRect();
            // Only the vertical extents are compared: one line must end where the other begins or
            // before. Two lines side by side at the same height fail too.
            EXPECT_TRUE(ra.min.y >= rb.Max().y || rb.min.y >= ra.Max().y)
                << a.line->Name() << " and " << b.line->Name() << " on one line";
        }
    // Without this the test would pass on a layout in which no two volumes were near enough to be
    // compared.
    EXPECT_GE(neighbours, 2u) << "the porch's mission line, walking tip and door tip";
}
