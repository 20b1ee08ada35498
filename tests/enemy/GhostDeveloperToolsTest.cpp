// The ghost in the developer overlay, on GhostLab: the panel says what she is doing and what she sees, and the
// drawing puts her sight cone, patrol ring and walk in the world, through the overlay's hook and only while it shows.
#include <gtest/gtest.h>

#include <algorithm>

#include "enemy/Ovelka.h"
#include "platform/render/DeveloperTools.h"
#include "support/World.h"

namespace ovelka::test {
namespace {

struct GhostTools : testing::Test {
    World world;
    render::DeveloperTools& tools = world.Service<render::DeveloperTools>();
    const DebugDraw& draw = world.engine().debugDraw();
    Ovelka* ghost = nullptr;

    void SetUp() override {
        ASSERT_TRUE(world.LoadFile("scenes/GhostLab.json"));
        ghost = &world.Get<Ovelka>("Ovelka");
        world.Input("call Ovelka/Ovelka.ActivateOvelka");
        world.Seconds(2);
        ASSERT_EQ(ghost->CurrentState(), Ovelka::State::Patrol);
    }
    std::string Row(const char* label) {
        const render::DevPanel* panel = tools.FillPanel("Ghost");
        if (!panel) return "no panel";
        const std::string* value = panel->Value(label);
        return value ? *value : "no row " + std::string(label);
    }
    // Lines from a point, of a length.
    size_t LinesFrom(vec3 from, float length) const {
        return size_t(std::ranges::count_if(draw.Lines(), [&](const DebugDraw::Line& l) {
            return glm::distance(l.a, from) < 1e-3f && std::abs(glm::distance(l.a, l.b) - length) < 1e-3f;
        }));
    }
};

TEST_F(GhostTools, ThePanelSaysWhatSheDoesAndWhereSheWalks) {
    EXPECT_EQ(Row("state"), "Patrol");
    EXPECT_EQ(Row("object"), "Ovelka");
    const auto& ring = ghost->Waypoints();
    ASSERT_FALSE(ring.empty());
    const int next = ghost->CurrentWaypointIndex();
    EXPECT_EQ(Row("next waypoint"), std::to_string(next) + " of " + std::to_string(ring.size()) + ": " +
                                        ring[size_t(next)]->gameObject().Name());
    const NavMeshAgent& agent = *ghost->Agent();
    ASSERT_TRUE(agent.HasPath());
    char walking[64];
    std::snprintf(walking, sizeof walking, "%.2f %.2f %.2f", agent.PathEnd().x, agent.PathEnd().y, agent.PathEnd().z);
    EXPECT_EQ(Row("walking to").rfind(walking, 0), 0u) << Row("walking to");
    EXPECT_NE(Row("player").find("not in sight"), std::string::npos) << Row("player");

    // The player put three metres in front of her: seen, and the panel says so before she turns to the chase.
    Transform& player = world.Object("Player").transform();
    player.SetPosition(ghost->transform().Position() + ghost->transform().Forward() * 3.0f);
    world.Frames(2);
    ASSERT_TRUE(ghost->IsPlayerInSight());
    EXPECT_NE(Row("player").find("in sight"), std::string::npos);
    EXPECT_EQ(Row("player").find("not in sight"), std::string::npos) << Row("player");
    EXPECT_EQ(Row("state"), "Chase");
}

TEST_F(GhostTools, SheIsDrawnOnlyWhileTheOverlayShowsAndHerBoxIsTicked) {
    world.Frames(1);
    EXPECT_TRUE(draw.Lines().empty());
    world.Input("key down f1");
    world.Frames(1);
    ASSERT_TRUE(tools.Shown());
    world.engine().debugDraw().SetLayerShown(DebugDraw::Layer::AgentPaths, false);  // hers, drawn by the engine
    world.Frames(1);
    const Transform& t = ghost->transform();
    const vec3 eye = t.Position() + vec3(0, 1, 0);
    // The two edges of her cone and the line to the player, from her eyes; the cone's edges at the sight range.
    EXPECT_EQ(LinesFrom(eye, ghost->ChaseDistance()), 2u);
    const float toPlayer = glm::distance(eye, world.Object("Player").transform().Position());
    EXPECT_EQ(LinesFrom(eye, toPlayer), 1u);
    // Where she walks: a line from her feet to the end of her path.
    const vec3 end = ghost->Agent()->PathEnd();
    EXPECT_EQ(LinesFrom(t.Position(), glm::distance(t.Position(), end)), 1u);
    // The patrol ring, one line per waypoint.
    const auto& ring = ghost->Waypoints();
    for (size_t i = 0; i < ring.size(); ++i) {
        const vec3 a = ring[i]->Position(), b = ring[(i + 1) % ring.size()]->Position();
        EXPECT_EQ(LinesFrom(a, glm::distance(a, b)), 1u) << "waypoint " << i;
    }

    const size_t withHer = draw.Lines().size();
    auto& drawings = tools.Drawings();
    auto her = std::ranges::find_if(drawings, [](const auto& d) { return d.name == "ghost"; });
    ASSERT_NE(her, drawings.end());
    her->shown = false;
    world.Frames(1);
    EXPECT_EQ(LinesFrom(eye, ghost->ChaseDistance()), 0u);
    EXPECT_LT(draw.Lines().size(), withHer);
    EXPECT_GT(draw.Lines().size(), 0u) << "the colliders and the navigation mesh stay";
    her->shown = true;
}

}  // namespace
}  // namespace ovelka::test
