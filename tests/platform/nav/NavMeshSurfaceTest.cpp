/*
 * Follows a navigation mesh from scene geometry to the agents that walk on it: baked to a file,
 * loaded back, or built at load when the file is missing, rejected or out of date. The tests that
 * run a world set up geometry and surface first and then call Frames, after which they read where
 * the mesh came from and what was logged. The world's nav service hands the surface's mesh to
 * agents, so switching a surface off and on is checked from both sides. The remaining tests cover
 * the errors of BakeScene and of reading a surface from scene text.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "NavFixtures.h"
#include "platform/core/SceneFile.h"
#include "platform/nav/NavBake.h"
#include "platform/nav/NavMesh.h"
#include "platform/nav/NavMeshFile.h"

using namespace ovelka;
using namespace ovelka::test;

namespace {

// Relative to the asset folder: surfaces take it as it is, and the tests join it to the folder to
// reach the file on disk. The scene text in SceneFileNamesTheBakedMesh repeats it literally, so
// the two must change together.
constexpr const char* kMeshPath = "nav/corridor.navmesh";

// The path length an agent at (1, 0, 1) finds to (9, 0, 9) on the world's mesh.
float PathLength(NavWorld& w) {
    // Adds an agent to the world it is given, and reads the distance without running a frame,
    // because SetDestination has the path ready when it returns. The world's mesh must already be
    // in place, so callers run Frames first.
    NavMeshAgent& agent = w.Agent({1, 0, 1}, "Probe");
    EXPECT_TRUE(agent.SetDestination({9, 0, 9}));
    return agent.RemainingDistance();
}

// Bakes from a throwaway world, so only the file and the result outlive the call. The empty output
// path makes BakeScene write to the surface's own asset path under assetDir. Errors come back in
// the result, and callers assert on it before relying on the file.
nav::BakeResult BakeCorridor(const std::string& assetDir, nav::BuildSettings settings = {}) {
    NavWorld w(assetDir);
    BuildCorridor(w);
    w.Surface(kMeshPath).SetSettings(settings);
    return nav::BakeScene(w.scene(), assetDir, "");
}

}  // namespace

TEST(NavMeshSurface, BakedFileLoadsAsTheSameMesh) {
    const std::string assets = TestAssetDir();
    const nav::BakeResult baked = BakeCorridor(assets);
    ASSERT_EQ(baked.error, "");
    EXPECT_EQ(baked.path, assets + "/" + kMeshPath);
    EXPECT_GT(baked.polygons, 0);
    EXPECT_EQ(baked.bytes, std::filesystem::file_size(baked.path));

    // A fresh world over the same folder, with the same geometry and default settings as the bake;
    // a difference in either would make the file stale and the source Built.
    NavWorld loaded(assets);
    BuildCorridor(loaded);
    NavMeshSurface& fromFile = loaded.Surface(kMeshPath);
    loaded.Frames();
    EXPECT_EQ(fromFile.MeshSource(), NavMeshSurface::Source::File);
    EXPECT_EQ(loaded.WarningsAndErrors(), 0u);
    ASSERT_NE(fromFile.Mesh(), nullptr);
    EXPECT_EQ(fromFile.Mesh()->PolygonCount(), baked.polygons);
    EXPECT_EQ(loaded.nav->Mesh(), fromFile.Mesh());

    // This surface names no file, so its mesh comes straight from the geometry. Equal polygon
    // counts and path lengths then show that writing and reading the file lost nothing.
    NavWorld built(assets + "/built");
    BuildCorridor(built);
    NavMeshSurface& atLoad = built.Surface();
    built.Frames();
    EXPECT_EQ(atLoad.MeshSource(), NavMeshSurface::Source::Built);
    EXPECT_EQ(atLoad.Mesh()->PolygonCount(), baked.polygons);
    EXPECT_FLOAT_EQ(PathLength(loaded), PathLength(built));
}

TEST(NavMeshSurface, StaleBakeIsReportedAndRebuilt) {
    struct Case {
        const char* what;
        void (*change)(NavWorld&, nav::BuildSettings&);
    } cases[] = {
        {"a piece of geometry moved",
         [](NavWorld& w, nav::BuildSettings&) { w.scene().Objects().front()->transform().SetPosition({5, -0.2f, 1}); }},
        {"a piece of geometry added", [](NavWorld& w, nav::BuildSettings&) { w.Box({5, 1, 1}, {0.5f, 2, 0.5f}); }},
        {"a piece no longer static",
         [](NavWorld& w, nav::BuildSettings&) {
             w.scene().Objects().back()->GetComponent<TestBox>()->isStatic = false;
         }},
        {"a piece disabled",
         [](NavWorld& w, nav::BuildSettings&) {
             w.scene().Objects().back()->GetComponent<TestBox>()->SetEnabled(false);
         }},
        {"the agent radius", [](NavWorld&, nav::BuildSettings& s) { s.agentRadius = 0.5f; }},
        {"the cell size", [](NavWorld&, nav::BuildSettings& s) { s.cellSize = 0.15f; }},
    };
    const std::string assets = TestAssetDir();
    // One bake with default settings serves all six cases, each of which differs from it in a
    // single respect.
    ASSERT_EQ(BakeCorridor(assets).error, "");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NavWorld w(assets);
        BuildCorridor(w);
        nav::BuildSettings settings;
        // Runs before the surface is made, so back() in the cases above is still a piece of the
        // corridor and has a TestBox to change.
        c.change(w, settings);
        NavMeshSurface& surface = w.Surface(kMeshPath);
        surface.SetSettings(settings);
        w.Frames();
        EXPECT_EQ(w.Logged(LogLevel::Warning, assets + "/" + kMeshPath + ": the baked navigation mesh is stale"), 1u);
        w.ExpectLog(LogLevel::Warning, assets + "/" + kMeshPath + ": the baked navigation mesh is stale");
        // The stale warning still counts here after ExpectLog, so a total of 1 means that the
        // rebuild itself logged nothing more.
        EXPECT_EQ(w.WarningsAndErrors(), 1u);
        EXPECT_EQ(surface.MeshSource(), NavMeshSurface::Source::Built);
        EXPECT_NE(w.nav->Mesh(), nullptr);
    }
}

TEST(NavMeshSurface, MissingOrRejectedFileIsReportedAndTheMeshBuiltAtLoad) {
    // The length decides which check a bad file meets: 4 bytes fall short of the 32-byte header,
    // while 64 bytes of 'x' are long enough to be refused for their content.
    struct Case {
        const char* what;
        std::string contents;  // empty: no file
        LogLevel level;
        const char* message;
    } cases[] = {
        {"missing", "", LogLevel::Warning, ": no baked navigation mesh; building it at load"},
        {"short", "ONAV", LogLevel::Error,
         ": navigation mesh rejected: the file has 4 bytes, fewer than the 32-byte header; building it at load"},
        {"not a mesh", std::string(64, 'x'), LogLevel::Error, ": navigation mesh rejected: not a navigation mesh file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NavWorld w;
        if (!c.contents.empty()) {
            std::filesystem::create_directories(w.assetDir + "/nav");
            // The temporary stream closes at the end of the statement, so the bytes are on disk
            // before the surface looks for them. Binary mode keeps the byte count as given.
            std::ofstream(w.assetDir + "/" + kMeshPath, std::ios::binary) << c.contents;
        }
        BuildCorridor(w);
        NavMeshSurface& surface = w.Surface(kMeshPath);
        w.Frames();
        const std::string expected = w.assetDir + "/" + kMeshPath + c.message;
        EXPECT_EQ(c.level == LogLevel::Warning ? w.Logged(LogLevel::Warning, expected) : w.Logged(LogLevel::Error, expected), 1u);
        w.ExpectLog(c.level, expected);
        EXPECT_EQ(w.WarningsAndErrors(), 1u);
        EXPECT_EQ(surface.MeshSource(), NavMeshSurface::Source::Built);
        // The corridor turns at the inner corner (8, 2). Keeping the agent radius of 0.35 clear of
        // it bends the path near (8.35, 1.65), giving two legs of about 7.38, or 14.76 in all. A
        // straight line would be 11.3, so a mesh that ignored the gap would fail.
        EXPECT_NEAR(PathLength(w), 14.8f, 0.3f);
    }
}

TEST(NavMeshSurface, NothingWalkableIsAnErrorAndAgentsStandStill) {
    NavWorld w;
    // The top is flat but only 0.2 across, and nothing is left of it once the default agent radius
    // of 0.35 is kept from its edges.
    w.Box({0, 5, 0}, {0.2f, 10, 0.2f});  // a post: nothing to stand on
    NavMeshSurface& surface = w.Surface();
    NavMeshAgent& agent = w.Agent({0, 0, 0});
    // Several frames, so that the counts of 1 below also show that neither message is repeated
    // each frame.
    w.Frames(5);
    EXPECT_EQ(w.Logged(LogLevel::Error, "NavMeshSurface 'Navigation': cannot build the navigation mesh: no surface of the static "
                       "geometry is walkable"),
              1u);
    w.ExpectLog(LogLevel::Error, "NavMeshSurface 'Navigation': cannot build the navigation mesh: no surface of the static geometry is walkable");
    EXPECT_EQ(surface.MeshSource(), NavMeshSurface::Source::None);
    // Part of the text is enough for Logged to count the message that the next line gives in full.
    EXPECT_EQ(w.Logged(LogLevel::Warning, "has no navigation mesh to walk on"), 1u);
    w.ExpectLog(LogLevel::Warning, "NavMeshAgent 'Agent' has no navigation mesh to walk on");
    EXPECT_FALSE(agent.IsOnNavMesh());
}

TEST(NavMeshSurface, DisablingTheSurfaceTakesItsMeshAway) {
    NavWorld w;
    BuildCorridor(w);
    NavMeshSurface& surface = w.Surface();
    NavMeshAgent& agent = w.Agent({1, 0, 1});
    w.Frames();
    ASSERT_TRUE(agent.IsOnNavMesh());
    // Takes effect inside the call: the service has no mesh and the agent is off it before another
    // frame runs. Enabling gives the same mesh back just as directly, but the agent's return is
    // checked only after a frame.
    surface.SetEnabled(false);
    EXPECT_EQ(w.nav->Mesh(), nullptr);
    EXPECT_FALSE(agent.IsOnNavMesh());
    surface.SetEnabled(true);
    EXPECT_EQ(w.nav->Mesh(), surface.Mesh());
    w.Frames();
    EXPECT_TRUE(agent.IsOnNavMesh());
    EXPECT_TRUE(agent.SetDestination({9, 0, 9}));
}

TEST(NavMeshSurface, DisabledAgentSeesTheMeshGoAndCome) {
    NavWorld w;
    BuildCorridor(w);
    NavMeshSurface& surface = w.Surface();
    NavMeshAgent& agent = w.Agent({1, 0, 1});
    w.Frames();
    agent.SetEnabled(false);
    ASSERT_TRUE(agent.SetDestination({9, 0, 9}));  // placed and given a path while the service does not step it
    // The agent is disabled here, yet its path must go with the mesh, or it would later follow a
    // path over a mesh that is gone.
    surface.SetEnabled(false);
    EXPECT_FALSE(agent.HasPath());
    EXPECT_EQ(agent.RemainingDistance(), 0);
    // The target lies on the corridor floor, so the refusal comes from the lack of a mesh and not
    // from the place asked for.
    EXPECT_FALSE(agent.SetDestination({9, 0, 5}));
    EXPECT_FALSE(agent.Warp({9, 0, 5}));

    w.Floor(0, 10, 2, 12);  // a second mesh, of other geometry, takes over
    NavMeshSurface& second = w.Surface();
    w.Frames();
    EXPECT_EQ(w.nav->MeshOwner(), &second);
    // Still disabled, the agent must find its place on the new mesh from this call alone; enabling
    // it afterwards lets the service walk the path.
    EXPECT_TRUE(agent.SetDestination({9, 0, 9}));
    agent.SetEnabled(true);
    EXPECT_TRUE(w.RunUntil([&] { return agent.RemainingDistance() == 0; }));
    // Compares x and z only, so the agent's height over the floor plays no part.
    EXPECT_LT(glm::distance(vec2(agent.transform().Position().x, agent.transform().Position().z), vec2(9, 9)), 0.05f);
    EXPECT_EQ(w.WarningsAndErrors(), 0u);
}

TEST(NavMeshSurface, BakeSceneRefusesWhatItCannotBake) {
    struct Case {
        const char* what;
        void (*build)(NavWorld&);
        std::string out;
        const char* error;
    } cases[] = {
        {"no surface", [](NavWorld& w) { BuildCorridor(w); }, "out.navmesh", "the scene has no NavMeshSurface"},
        {"two surfaces",
         [](NavWorld& w) {
             BuildCorridor(w);
             w.Surface();
             w.Surface();
         },
         "out.navmesh", "the scene has 2 NavMeshSurfaces; a scene has one"},
        {"no output", [](NavWorld& w) { w.Surface(); }, "",
         "NavMeshSurface 'Navigation' names no AssetPath and no output was given"},
        {"no geometry", [](NavWorld& w) { w.Surface(); }, "out.navmesh",
         "cannot build the navigation mesh: there is no static geometry to build from"},
        {"bad settings",
         [](NavWorld& w) {
             BuildCorridor(w);
             // The other settings keep their defaults, so the radius is the only thing to refuse.
             w.Surface().SetSettings({.agentRadius = -1});
         },
         "out.navmesh", "cannot build the navigation mesh: the agent radius is -1; it must be above 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NavWorld w;
        c.build(w);
        // An empty name stays empty instead of becoming the folder path, since that is how
        // BakeScene is told that no output was given.
        const std::string out = c.out.empty() ? "" : w.assetDir + "/" + c.out;
        EXPECT_EQ(nav::BakeScene(w.scene(), w.assetDir, out).error, c.error);
        // A refused bake must leave no file behind, not even an empty one.
        if (!out.empty()) {
            EXPECT_FALSE(std::filesystem::exists(out));
        }
    }
}

TEST(NavMeshSurface, SceneFileNamesTheBakedMesh) {
    const std::string assets = TestAssetDir();
    ASSERT_EQ(BakeCorridor(assets).error, "");
    // The floors and the six settings have to equal what BakeCorridor baked with, or the file
    // would count as stale and the checks for Source::File and no warnings would fail.
    const std::string scene = R"({"objects": [
        {"name": "Floor A", "position": [5, -0.1, 1], "components": [{"type": "TestBox", "size": [10, 0.2, 2]}]},
        {"name": "Floor B", "position": [9, -0.1, 6], "components": [{"type": "TestBox", "size": [2, 0.2, 8]}]},
        {"name": "Navigation", "components": [{"type": "NavMeshSurface", "AssetPath": "nav/corridor.navmesh",
          "_agentRadius": 0.35, "_agentHeight": 1.8, "_maxClimb": 0.4, "_maxSlope": 45, "_cellSize": 0.1,
          "_cellHeight": 0.05}]}]})";
    NavWorld w(assets);
    ASSERT_EQ(scenefile::ReadText(w.scene(), scene, "corridor.json", assets).Error(), "");
    w.scene().CommitBatch();
    w.Frames();
    auto* surface = w.scene().FindObjectOfType<NavMeshSurface>();
    EXPECT_EQ(surface->MeshSource(), NavMeshSurface::Source::File);
    EXPECT_EQ(w.WarningsAndErrors(), 0u);
}

TEST(NavMeshSurface, BadAssetPathFailsTheSceneLoadNamingTheField) {
    // The value is spliced into the scene text as raw JSON, so the strings carry their own quotes
    // and the 3 arrives as a number.
    struct Case {
        const char* value;
        const char* error;
    } cases[] = {
        {R"("../elsewhere.navmesh")", "asset path '../elsewhere.navmesh' leaves the asset folder"},
        {R"("/tmp/house.navmesh")", "asset path '/tmp/house.navmesh' must be relative to the asset folder"},
        {"3", "expected a path to a navigation mesh file, got an integer"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        NavWorld w;
        const std::string scene = std::string(R"({"objects": [{"name": "Navigation", "components": [)") +
                                  R"({"type": "NavMeshSurface", "AssetPath": )" + c.value + "}]}]}";
        EXPECT_EQ(scenefile::ReadText(w.scene(), scene, "house.json", w.assetDir).Error(),
                  std::string("house.json: object 'Navigation': field 'NavMeshSurface.AssetPath': ") + c.error);
        // The object is named before the bad field is met, yet a failed load must leave nothing of
        // it in the scene.
        EXPECT_TRUE(w.scene().Objects().empty());
    }
}
