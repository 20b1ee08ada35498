#include <gtest/gtest.h>

#include "app/Options.h"

using ovelka::app::Options;
using ovelka::app::ParseOptions;

TEST(ScreenshotOptions, NeedAFrameCountAndTheWindow) {
    struct Case {
        std::vector<const char*> args;
        const char* error;  // "" when accepted
    } cases[] = {
        {{"--screenshot", "a.png", "--frames", "30"}, ""},
        {{"--screenshot", "a.png"}, "--screenshot needs --frames N"},
        {{"--headless", "--screenshot", "a.png", "--frames", "3"}, "--screenshot needs the window"},
        {{"--screenshot"}, "--screenshot needs a value"},
    };
    for (auto& c : cases) {
        std::vector<char*> argv{const_cast<char*>("ovelka")};
        for (const char* a : c.args) argv.push_back(const_cast<char*>(a));
        Options o;
        std::string error;
        const bool ok = ParseOptions(int(argv.size()), argv.data(), o, error);
        EXPECT_EQ(ok, *c.error == '\0') << c.args.front() << ": " << error;
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
        if (ok) {
            EXPECT_EQ(o.screenshot, "a.png");
            EXPECT_EQ(o.frames, 30);
        }
    }
}
