#include <gtest/gtest.h>
#include <stb_image.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/Install.h"
#include "app/Runner.h"
#include "app/Window.h"
#include "platform/core/Engine.h"
#include "platform/render/OffscreenContext.h"
#include "platform/render/Renderer.h"
#include "platform/render/Screenshot.h"
#include "support/World.h"

using namespace ovelka;

namespace {

// The window app under SDL's offscreen video driver: a real window and GL context, no display needed.
class WindowRun : public testing::Test {
protected:
    void SetUp() override {
        std::string error;
        if (!render::OffscreenContext::Create(render::OffscreenContext::Api::Gl33, error))
            GTEST_SKIP() << "no offscreen OpenGL here: " << error;
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        options.settingsDir = testing::TempDir();
        options.probeUrl = "http://127.0.0.1:9/";
        options.scene = "TestRoom";
        options.frames = 3;
    }
    void TearDown() override { unsetenv("SDL_VIDEODRIVER"); }
    app::Options options;
};

}  // namespace

TEST_F(WindowRun, ScreenshotIsThePictureOfTheLastFrame) {
    options.screenshot = testing::TempDir() + "/room.png";
    std::filesystem::remove(options.screenshot);
    ASSERT_EQ(app::Run(options), 0);
    int w = 0, h = 0, channels = 0;
    stbi_uc* pixels = stbi_load(options.screenshot.c_str(), &w, &h, &channels, 3);
    ASSERT_TRUE(pixels) << "no PNG at " << options.screenshot;
    EXPECT_EQ(w, 1280);
    EXPECT_EQ(h, 720);
    // Dark, but the torch lights the middle of the room.
    double centre = 0, all = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const stbi_uc* p = &pixels[(size_t(y) * size_t(w) + size_t(x)) * 3];
            const double l = 0.3 * p[0] + 0.59 * p[1] + 0.11 * p[2];
            all += l;
            if (std::abs(x - w / 2) < w / 8 && std::abs(y - h / 2) < h / 8) centre += l;
        }
    stbi_image_free(pixels);
    all /= double(w) * h;
    centre /= double(w / 4) * (h / 4);
    EXPECT_GT(all, 5);
    EXPECT_LT(all, 90) << "a dark room";
    EXPECT_GT(centre, all * 1.3) << "brighter where the torch points";
}

TEST_F(WindowRun, ScreenshotThatCannotBeWrittenFailsTheRun) {
    options.screenshot = testing::TempDir() + "/missing-folder/room.png";
    EXPECT_EQ(app::Run(options), 1);
    EXPECT_FALSE(std::filesystem::exists(options.screenshot));
}

TEST_F(WindowRun, AScriptPlaysIntoTheWindow) {
    const std::string dir = testing::TempDir();
    options.scene = "Sandbox";
    options.frames = 60;
    options.script = dir + "/walk.txt";
    options.logFile = dir + "/walk.log";
    options.watches = {"Player/Transform.position"};
    options.screenshot = dir + "/walk.png";  // and so the manual clock: a second of game time
    std::ofstream(options.script) << "0.1 key down w\n";
    ASSERT_EQ(app::Run(options), 0);

    std::ifstream log(options.logFile);
    std::string line;
    std::vector<vec3> positions;
    for (vec3 p; std::getline(log, line);)
        if (const size_t at = line.find("[watch] Player/Transform.position = ["); at != std::string::npos &&
            std::sscanf(line.c_str() + at, "[watch] Player/Transform.position = [%f, %f, %f]", &p.x, &p.y, &p.z) == 3)
            positions.push_back(p);
    ASSERT_GE(positions.size(), 2u);
    EXPECT_GT(glm::distance(positions.front(), positions.back()), 0.5f) << "W held for most of a second";
    EXPECT_TRUE(std::filesystem::exists(options.screenshot));
}

TEST_F(WindowRun, FramesLeftUndrawnChangeNoScreenshot) {
    // Walking and turning between the pictures, the pause menu coming up over a still scene, and going on after
    // it: each picture of a run that draws only them is the picture of a run that draws every frame.
    const std::string dir = testing::TempDir();
    options.scene = "Sandbox";
    options.frames = 130;
    options.windowWidth = 320;
    options.windowHeight = 180;
    options.script = dir + "/undrawn.txt";
    std::ofstream(options.script) << "0.1 key down w\n0.2 mouse down right\n0.25 mouse up right\n"
                                     "0.4 mouse move -80 0\n0.6 mouse move -80 10\n1.1 key up w\n"
                                     "1.3 key down escape\n1.35 key up escape\n1.7 key down escape\n"
                                     "1.75 key up escape\n1.8 key down w\n";
    const int64_t frames[] = {12, 100, 130};  // walking; paused under the menu; walking on
    std::vector<std::vector<uint8_t>> pictures[2];
    for (const bool drawOnlyShots : {false, true}) {
        options.drawOnlyShots = drawOnlyShots;
        options.shots.clear();
        for (int64_t frame : frames)
            options.shots.push_back({frame, dir + "/undrawn-" + std::to_string(frame) + ".png"});
        ASSERT_EQ(app::Run(options), 0);
        for (const auto& shot : options.shots) {
            int w = 0, h = 0, channels = 0;
            stbi_uc* pixels = stbi_load(shot.file.c_str(), &w, &h, &channels, 3);
            ASSERT_TRUE(pixels) << "no PNG at " << shot.file;
            pictures[drawOnlyShots].emplace_back(pixels, pixels + size_t(w) * size_t(h) * 3);
            stbi_image_free(pixels);
            std::filesystem::remove(shot.file);
        }
    }
    for (size_t i = 0; i < std::size(frames); ++i) {
        SCOPED_TRACE(frames[i]);
        const std::vector<uint8_t>&every = pictures[0][i], &only = pictures[1][i];
        ASSERT_EQ(every.size(), only.size());
        size_t differ = 0, lit = 0;
        for (size_t c = 0; c < every.size(); ++c) {
            differ += std::abs(int(every[c]) - int(only[c])) > 8;
            lit += every[c] > 40;
        }
        EXPECT_GT(lit, every.size() / 50) << "a picture with something in it";
        EXPECT_LE(differ, every.size() / 1000) << "of " << every.size() << " channel values";
        if (i > 0) {
            EXPECT_NE(every, pictures[0][i - 1]) << "the scene changed between the pictures";
        }
    }
}

TEST_F(WindowRun, AFilmedRunSoundsAsTheSameRunHeadless) {
    // Its sound is rendered on the game's clock, not played on the sound card in real time: the same plays, in the
    // same frames, as headless.
    const std::string dir = testing::TempDir();
    options.scene = "Sandbox";
    options.frames = 200;
    options.script = dir + "/sounds.txt";
    std::ofstream(options.script) << "0.1 key down w\n";
    std::vector<std::string> plays[2];
    for (const bool headless : {true, false}) {
        options.headless = headless;
        options.logFile = dir + "/sounds.log";
        options.shots = {};
        if (!headless) options.shots = {{200, dir + "/sounds.png"}};
        ASSERT_EQ(app::Run(options), 0);
        std::ifstream log(options.logFile);
        for (std::string line; std::getline(log, line);)
            if (line.find("] Audio ") != std::string::npos) plays[headless].push_back(line);
    }
    EXPECT_GE(plays[1].size(), 3u) << "footsteps at least";
    EXPECT_EQ(plays[0], plays[1]);
}

TEST_F(WindowRun, ARunThatEndsBeforeAScreenshotFails) {
    // The command line refuses this; a run that stops early (the window closed, Quit) ends the same way.
    options.shots = {{5, testing::TempDir() + "/late.png"}, {2, testing::TempDir() + "/early.png"}};
    for (const auto& shot : options.shots) std::filesystem::remove(shot.file);
    EXPECT_EQ(app::Run(options), 1);
    EXPECT_TRUE(std::filesystem::exists(options.shots[1].file));
    EXPECT_FALSE(std::filesystem::exists(options.shots[0].file));
}

TEST_F(WindowRun, AfterALostContextThePictureIsTheSame) {
    // The game paused, so that nothing moves between the two pictures: the first by the renderer that has drawn
    // every frame so far, the second by the one built anew in a new context from the CPU side (meshes, procedural
    // and model textures, skins, shadow maps, the UI's font atlas, the post pass).
    std::string error;
    auto window = app::Window::Open("Ovelka", 640, 360, error);  // outlives the engine, as in the app
    ASSERT_TRUE(window) << error;
    app::RegisterAllTypes();
    ManualClock clock;
    EngineOptions eo;
    eo.settingsDir = options.settingsDir;
    eo.probeUrl = options.probeUrl;
    Engine engine(clock, eo);
    ASSERT_TRUE(engine.scenes().LoadBuildList(engine.AssetPath("scenes/build-list.json")));
    app::InstallServices(engine, options, window.get());
    for (const char* scene : {"Sandbox", "ModelGallery"}) {
        SCOPED_TRACE(scene);
        engine.SetPaused(PauseReason::Menu, false);
        engine.scenes().LoadScene(scene);
        for (int frame = 0; frame < 20; ++frame) {
            clock.Advance(1.0 / 60);
            engine.Frame();
        }
        engine.SetPaused(PauseReason::Menu, true);
        clock.Advance(1.0 / 60);
        engine.Frame();
        const std::vector<uint8_t> before = render::ReadPixels(window->Target());
        ASSERT_TRUE(app::RestoreGraphics(engine, *window));
        clock.Advance(1.0 / 60);
        engine.Frame();
        const std::vector<uint8_t> after = render::ReadPixels(window->Target());
        ASSERT_EQ(before.size(), after.size());
        size_t differ = 0, lit = 0;
        for (size_t i = 0; i < before.size(); ++i) {
            differ += before[i] != after[i];
            lit += before[i] > 40;
        }
        EXPECT_GT(lit, before.size() / 50) << "a picture with something in it";
        EXPECT_EQ(differ, 0u) << "of " << before.size() << " channel values";
    }
    EXPECT_NE(engine.Get<render::Renderer>(), nullptr);
}

TEST(Install, HeadlessHasNoRenderer) {
    test::World world;  // every service, installed headless as the app does
    EXPECT_EQ(world.engine().Get<render::Renderer>(), nullptr);
    world.Frames(3);
}
