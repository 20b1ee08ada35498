/*
 * Feeds command lines to ParseOptions and checks both outcomes: the Options it fills in when it
 * accepts, and the message it leaves in error when it refuses. Parse turns a list of strings into
 * the argc and argv that a program's main would get, and the last test builds the same arrays by
 * hand. Each parse starts from a fresh Options and error string, so no case sees what an earlier
 * one set. Nothing is run or drawn here: the scenes, files and addresses named are only text to be
 * parsed.
 */
#include <gtest/gtest.h>

#include "app/Options.h"

using namespace ovelka::app;

namespace {

// Takes args by value because argv needs writable char pointers: a.data() points into this copy,
// which lives until ParseOptions has returned. Options that kept such a pointer instead of a
// string would dangle afterwards.
bool Parse(std::vector<std::string> args, Options& o, std::string& error) {
    // The program's name fills argv[0], as in main, so the options start at index 1. No null
    // pointer follows the last argument; the count alone marks the end.
    std::vector<char*> argv{const_cast<char*>("ovelka")};
    for (auto& a : args) argv.push_back(a.data());
    return ParseOptions(int(argv.size()), argv.data(), o, error);
}

TEST(CommandLine, ReadsEveryOption) {
    Options o;
    std::string error;
    // ASSERT rather than EXPECT, since the checks below, above all the dereference of o.frames,
    // mean something only after a successful parse.
    ASSERT_TRUE(Parse({"--headless", "--scene", "Sandbox", "--script", "s.txt", "--frames", "120", "--fps", "30",
                       "--seed", "7", "--log", "a.txt", "--watch", "Player/Transform.position", "--settings-dir",
                       "/tmp/x", "--probe-url", "http://127.0.0.1:9/", "--assets", "/opt/ovelka/assets",
                       "--window", "2520x1080", "--insets", "110,40,110,0", "--dpi", "420", "--stats"},
                      o, error))
        << error;
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.scene, "Sandbox");
    EXPECT_EQ(*o.frames, 120);
    EXPECT_EQ(o.fps, 30);
    EXPECT_EQ(o.seed, 7u);
    EXPECT_EQ(o.watches, std::vector<std::string>{"Player/Transform.position"});
    EXPECT_EQ(o.probeUrl, "http://127.0.0.1:9/");
    EXPECT_EQ(o.assetDir, "/opt/ovelka/assets");
    EXPECT_EQ(o.dpi, 420.0f);
    EXPECT_EQ(o.windowWidth, 2520);
    EXPECT_EQ(o.windowHeight, 1080);
    // The four numbers keep the order of the command line, which is left, bottom, right, top: here
    // 40 is the bottom inset and 0 the top one.
    EXPECT_EQ(o.insets, ovelka::vec4(110, 40, 110, 0));
    EXPECT_TRUE(o.stats);
}

TEST(CommandLine, RefusesBadInputWithAReason) {
    // Messages are compared whole, so rewording one in the parser means changing it here too. The
    // bad numbers cover text, nan, infinity, fractions and values past a range's end; 2^53 is the
    // limit up to which a double holds every whole number exactly. For the screenshot past the
    // end, one second without --fps makes 60 frames, so frame 61 is refused.
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{"--frames"}, "--frames needs a value"},
        {{"--fps", "0"}, "--fps: '0' is not a number from 1 to 10000"},
        {{"--fps", "nan"}, "--fps: 'nan' is not a number from 1 to 10000"},
        {{"--fps", "inf"}, "--fps: 'inf' is not a number from 1 to 10000"},
        {{"--fps", "1e300"}, "--fps: '1e300' is not a number from 1 to 10000"},
        {{"--seconds", "abc"}, "--seconds: 'abc' is not a number from 0 to 1000000000"},
        {{"--seconds", "inf"}, "--seconds: 'inf' is not a number from 0 to 1000000000"},
        {{"--seconds", "-1"}, "--seconds: '-1' is not a number from 0 to 1000000000"},
        {{"--seconds", "1e300"}, "--seconds: '1e300' is not a number from 0 to 1000000000"},
        {{"--seconds", "1", "--frames", "2"}, "give --seconds or --frames, not both"},
        {{"--watch", "Player"}, "--watch wants OBJECT/Component.field, got 'Player'"},
        {{"--screenshot", "a.png"}, "--screenshot needs --frames N of at least 1: the screenshot is of frame N"},
        {{"--screenshot", "a.png", "--frames", "0"},
         "--screenshot needs --frames N of at least 1: the screenshot is of frame N"},
        {{"--frames", "2.5"}, "--frames: '2.5' is not a whole number from 0 to 2^53"},
        {{"--frames", "1e300"}, "--frames: '1e300' is not a whole number from 0 to 2^53"},
        {{"--frames", "9.3e18"}, "--frames: '9.3e18' is not a whole number from 0 to 2^53"},
        {{"--frames", "nan"}, "--frames: 'nan' is not a whole number from 0 to 2^53"},
        {{"--seed", "inf"}, "--seed: 'inf' is not a whole number from 0 to 2^53"},
        {{"--assets"}, "--assets needs a value"},
        {{"--bogus"}, "unknown option '--bogus'"},
        {{"--window", "1280"}, "--window wants WIDTHxHEIGHT in whole pixels from 64 to 16384, got '1280'"},
        {{"--window", "1280x0"}, "--window wants WIDTHxHEIGHT in whole pixels from 64 to 16384, got '1280x0'"},
        {{"--window", "12.5x720"}, "--window wants WIDTHxHEIGHT in whole pixels from 64 to 16384, got '12.5x720'"},
        {{"--dpi", "0"}, "--dpi: '0' is not a number from 1 to 4000"},
        {{"--insets", "1,2,3"}, "--insets wants LEFT,BOTTOM,RIGHT,TOP in pixels from 0, got '1,2,3'"},
        {{"--insets", "1,2,3,-4"}, "--insets wants LEFT,BOTTOM,RIGHT,TOP in pixels from 0, got '1,2,3,-4'"},
        {{"--insets", "1,,3,4"}, "--insets wants LEFT,BOTTOM,RIGHT,TOP in pixels from 0, got '1,,3,4'"},
        {{"--screenshot-at", "a.png"}, "--screenshot-at wants FRAME:FILE, a whole frame from 1, got 'a.png'"},
        {{"--screenshot-at", "0:a.png"}, "--screenshot-at wants FRAME:FILE, a whole frame from 1, got '0:a.png'"},
        {{"--screenshot-at", "2.5:a.png"}, "--screenshot-at wants FRAME:FILE, a whole frame from 1, got '2.5:a.png'"},
        {{"--screenshot-at", "30:"}, "--screenshot-at wants FRAME:FILE, a whole frame from 1, got '30:'"},
        {{"--screenshot-at", "61:a.png", "--seconds", "1"}, "--screenshot-at 61: the run ends at frame 60"},
        {{"--screenshot-at", "9:a.png", "--frames", "8"}, "--screenshot-at 9: the run ends at frame 8"},
        {{"--headless", "--screenshot-at", "9:a.png"}, "--screenshot needs the window; headless nothing is drawn"},
        {{"--draw-only-screenshots"}, "--draw-only-screenshots needs --screenshot or --screenshot-at"},
    };
    for (auto& [args, expected] : cases) {
        Options o;
        std::string error;
        EXPECT_FALSE(Parse(args, o, error));
        EXPECT_EQ(error, expected);
    }
}

TEST(ScreenshotOptions, AtFramesOfTheRunInAnyOrder) {
    Options o;
    std::string error;
    // At 60 frames a second 1.5 seconds end at frame 90, so the first shot sits on the last frame
    // allowed. The second file has a colon of its own: only the first colon separates, giving
    // frame 30 and C:/shots/a.png.
    ASSERT_TRUE(Parse({"--screenshot-at", "90:b.png", "--screenshot-at", "30:C:/shots/a.png", "--seconds", "1.5",
                       "--draw-only-screenshots"},
                      o, error))
        << error;
    ASSERT_EQ(o.shots.size(), 2u);
    // The shots stay in the order given, 90 before 30; they are not sorted by frame.
    EXPECT_EQ(o.shots[0].frame, 90);
    EXPECT_EQ(o.shots[0].file, "b.png");
    EXPECT_EQ(o.shots[1].frame, 30);
    EXPECT_EQ(o.shots[1].file, "C:/shots/a.png");
    EXPECT_TRUE(o.drawOnlyShots);
}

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
        // Looks for a part of the message, not the whole. An empty c.error is found in any string,
        // so for an accepted case the check on ok does the work.
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
        // These values belong to the one accepted case; another accepted case with a different
        // file or frame count would fail here.
        if (ok) {
            EXPECT_EQ(o.screenshot, "a.png");
            EXPECT_EQ(o.frames, 30);
        }
    }
}

}  // namespace
