// The model gallery (assets/scenes/ModelGallery.json) run headless on the game's command line: every model loads
// without a word, and the ghost and the body play each of their clips in turn.
#include <gtest/gtest.h>
#include <unistd.h>

#include <map>

#include "RunLog.h"
#include "app/Runner.h"

namespace ovelka::app {
namespace {

TEST(ModelGallery, LoadsQuietlyAndPlaysEveryClipOfTheRiggedModelsInTurn) {
    const std::string dir = ::testing::TempDir() + "gallery-" + std::to_string(getpid()) + "-";
    Options o;
    o.headless = true;
    o.scene = "ModelGallery";
    o.seconds = 21;
    o.logFile = dir + "run.log";
    o.settingsDir = dir + "settings";
    o.probeUrl = "http://127.0.0.1:9/";  // the gallery checks nothing
    o.watches = {"Ghost/Animator.state", "DeadBody/Animator.state"};
    ASSERT_EQ(ovelka::app::Run(o), 0);
    std::map<std::string, std::vector<std::string>> states;
    for (const test::LogLine& l : test::ReadRunLog(o.logFile)) {
        EXPECT_TRUE(l.level == "info") << l.text;
        const std::string prefix = "[watch] ";
        if (const size_t eq = l.text.find("/Animator.state = "); l.text.rfind(prefix, 0) == 0 && eq != std::string::npos)
            states[l.text.substr(prefix.size(), eq - prefix.size())].push_back(l.text.substr(eq + 18));
    }
    std::remove(o.logFile.c_str());
    using Clips = std::vector<std::string>;
    EXPECT_EQ(states["Ghost"], (Clips{"Idle", "Patrol", "Chase", "Attack", "JumpScare", "Idle"}));
    EXPECT_EQ(states["DeadBody"], (Clips{"Lie", "GetUp", "Drop", "Lie", "GetUp", "Drop"}));
}

}  // namespace
}  // namespace ovelka::app
