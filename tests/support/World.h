// World.h: the one test world: the shared world (WorldCore.h) whose failures fail the test, with a strict tear-down
// that fails the test on any warning or error it was not told to expect.
//
//   TEST(Door, OpensOnInteract) {
//       test::World world;                                 // headless, every service, 60 frames per second
//       world.Load(R"({"name": "Door", "components": [{"type": "BoxCollider"}]})");
//       world.Input("key down e");                          // a line of an input script, applied next frame
//       world.Seconds(0.5);
//       EXPECT_EQ(world.Get<BoxCollider>("Door").Size(), vec3(1));
//       world.ExpectLog(LogLevel::Warning, "no key");      // exactly once, or the tear-down fails
//   }
//
// A fixture holds a World as a member (or derives from testing::Test and holds one); WorldOptions leaves services
// out, changes the frame rate, the seed, the asset folder or the audio options.
#pragma once

#include <gtest/gtest.h>

#include "WorldCore.h"

namespace ovelka::test {

class World : public WorldCore {
public:
    explicit World(WorldOptions options = {}) : WorldCore(std::move(options)) {}
    ~World() override;

protected:
    void Fail(const std::string& what) override;
};

}  // namespace ovelka::test
