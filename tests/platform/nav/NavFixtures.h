// NavFixtures.h: a test world for navigation tests: box-shaped static geometry, a surface, agents.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "BoxGeometry.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavMeshSurface.h"
#include "platform/nav/NavSystem.h"
#include "support/World.h"

namespace ovelka::test {

// A fresh asset folder per test.
inline std::string TestAssetDir() {
    const auto* info = testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "." + info->name();
    for (char& c : name)
        if (c == '/') c = '_';
    const auto dir = std::filesystem::path(testing::TempDir()) / "ovelka-nav" / name;
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir.string();
}

// A test world with navigation alone, on an asset folder of its own.
struct NavWorld : World {
    explicit NavWorld(std::string assets = TestAssetDir())
        : World({.assetDir = assets, .services = app::service::Nav}), assetDir(std::move(assets)) {
        TypeRegistry::Get().Register<TestBox>("TestBox");
    }

    // A floor slab whose top is at height 0, spanning [x0, x1] x [z0, z1].
    GameObject& Floor(float x0, float z0, float x1, float z1) {
        return Box({(x0 + x1) / 2, -0.1f, (z0 + z1) / 2}, {x1 - x0, 0.2f, z1 - z0});
    }
    GameObject& Box(vec3 centre, vec3 size) {
        GameObject& go = scene().CreateObject("Box");
        go.transform().SetPosition(centre);
        go.AddComponent<TestBox>()->size = size;
        return go;
    }
    NavMeshSurface& Surface(std::string assetPath = {}) {
        auto* s = scene().CreateObject("Navigation").AddComponent<NavMeshSurface>();
        s->SetAssetPath(std::move(assetPath));
        return *s;
    }
    NavMeshAgent& Agent(vec3 at, std::string name = "Agent") {
        GameObject& go = scene().CreateObject(std::move(name));
        go.transform().SetPosition(at);
        return *go.AddComponent<NavMeshAgent>();
    }

    // Steps frames until done() holds, at most maxFrames; true if it did.
    template <class Done>
    bool RunUntil(Done done, int maxFrames = 60 * 30) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            Frames();
        }
        return done();
    }

    std::string assetDir;
    NavSystem* nav = &Service<NavSystem>();
};

// An L-shaped corridor, 2 m wide: along x from (0, 0) to (10, 2), then along z from (8, 0) to (10, 10).
inline void BuildCorridor(NavWorld& w) {
    w.Floor(0, 0, 10, 2);
    w.Floor(8, 2, 10, 10);
}

// A 10 m square room with a 2 m square pillar, 3 m high, in its middle.
inline void BuildRoomWithPillar(NavWorld& w) {
    w.Floor(0, 0, 10, 10);
    w.Box({5, 1.5f, 5}, {2, 3, 2});
}

}  // namespace ovelka::test
