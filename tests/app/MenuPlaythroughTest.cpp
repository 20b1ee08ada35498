// The headless walk through the menus (scripts/playthrough/menus.txt) on the game's own command line: from the title
// to every page and back, each by another device, with the probe answering on 127.0.0.1.
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>

#include "app/Runner.h"
#include "services/LocalServer.h"
#include "support/SourceAssets.h"

namespace ovelka::app {
namespace {

TEST(MenuPlaythrough, TheScriptVisitsEveryPageAndComesBackToTheTitle) {
    test::LocalServer server;
    const std::string dir = ::testing::TempDir() + "menus-" + std::to_string(getpid()) + "-";
    Options o;
    o.headless = true;  // no --scene: the first scene of the build list, the title
    o.script = ovelka::test::SourceRoot() + "/scripts/playthrough/menus.txt";
    o.seconds = 11;
    o.logFile = dir + "menus.log";
    o.settingsDir = dir + "settings";
    o.probeUrl = server.Url();
    o.reachability = "local";
    o.watches = {"Menu/Title/Text.text", "Menu/Heading/Text.text", "Car/GameObject.active"};
    ASSERT_EQ(ovelka::app::Run(o), 0);

    std::vector<std::string> shown;     // what each watch line says appeared, in order
    std::vector<std::string> warnings;  // only the watches of what the title scene does not have
    std::ifstream in(o.logFile);
    for (std::string line; std::getline(in, line);) {
        if (line.find("[warning]") != std::string::npos) warnings.push_back(line);
        EXPECT_EQ(line.find("[error]"), std::string::npos) << line;
        if (const size_t at = line.find("[watch] "); at != std::string::npos && line.find(" = ") != std::string::npos)
            shown.push_back(line.substr(at + 8));
    }
    const std::vector<std::string> expected = {
        "Menu/Title/Text.text = OVELKA",     "Car/GameObject.active = true",  // Enter on Play
        "Menu/Title/Text.text = OVELKA",                                      // Escape
        "Menu/Heading/Text.text = SETTINGS", "Menu/Title/Text.text = OVELKA",  // the pad: down, south; east
        "Menu/Heading/Text.text = ABOUT",    "Menu/Title/Text.text = OVELKA",  // a finger; the mouse on Back
        "Menu/Heading/Text.text = CREDITS",  "Menu/Title/Text.text = OVELKA",  // three downs, Enter; Backspace
    };
    EXPECT_EQ(shown, expected);
    EXPECT_EQ(warnings, (std::vector<std::string>{
                            "t=0.017 frame=1 [warning] [watch] Menu/Heading/Text.text: no object 'Menu/Heading'",
                            "t=0.017 frame=1 [warning] [watch] Car/GameObject.active: no object 'Car'"}));
}

}  // namespace
}  // namespace ovelka::app
