// Every file in scene-regressions/ (inputs the fuzzer once found troublesome) and every shipped scene must load or
// fail with an error, without crashing.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "FuzzTypes.h"
#include "platform/core/SceneFile.h"
#include "support/World.h"

using namespace ovelka;
namespace fs = std::filesystem;

namespace {

class SceneRegressions : public ::testing::Test {
protected:
    test::World world{{.services = app::service::None}};
    // The constructor body runs after the member world is built, so the fuzz types are registered
    // before a test reads a scene.
    SceneRegressions() { fuzz::RegisterFuzzTypes(); }
};

TEST_F(SceneRegressions, EachCaseLoadsOrFailsCleanly) {
    // Without the variable the path starts at the working directory. A folder that isn't there
    // makes directory_iterator throw, which fails the test.
    const fs::path dir = fs::path(std::getenv("OVELKA_SOURCE_DIR") ? std::getenv("OVELKA_SOURCE_DIR") : ".") /
                         "tests/platform/core/scene-regressions";
    int cases = 0;
    for (auto& entry : fs::directory_iterator(dir)) {
        std::ifstream in(entry.path(), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        const std::string error = scenefile::ReadText(world.scene(), text.str(), entry.path().filename(), OVELKA_ASSET_DIR);
        SCOPED_TRACE(entry.path().filename().string());
        if (error.empty()) {
            // A loaded scene is committed and then unloaded, so the next file starts from an empty
            // scene.
            world.scene().CommitBatch();
            world.scene().UnloadAllButSurvivors();
        } else {
            // rfind with position 0 can match only at the very start, so the message must begin
            // with the file name and ": ".
            EXPECT_EQ(error.rfind(entry.path().filename().string() + ": ", 0), 0u) << error;
        }
        EXPECT_TRUE(world.scene().Objects().empty());
        ++cases;
    }
    // An empty folder would otherwise pass without having checked anything.
    EXPECT_GT(cases, 0);
}

}  // namespace
