#include <gtest/gtest.h>
#include <stb_image.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/Install.h"
#include "app/Runner.h"
#include "platform/core/Engine.h"
#include "platform/render/OffscreenContext.h"
#include "platform/render/Renderer.h"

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

namespace {
// The RGB pixels of a PNG; empty when it cannot be read.
std::vector<stbi_uc> ReadPng(const std::string& path, int& w, int& h) {
    int channels = 0;
    stbi_uc* pixels = stbi_load(path.c_str(), &w, &h, &channels, 3);
    if (!pixels) return {};
    std::vector<stbi_uc> out(pixels, pixels + size_t(w) * size_t(h) * 3);
    stbi_image_free(pixels);
    return out;
}
}  // namespace

TEST_F(WindowRun, AfterALostContextThePictureIsTheSame) {
    // Meshes, procedural and model textures, shadow maps, the UI's font atlas and the post pass, rebuilt.
    const std::string dir = testing::TempDir();
    for (const char* scene : {"Sandbox", "ModelGallery"}) {
        SCOPED_TRACE(scene);
        options.scene = scene;
        options.frames = 30;
        std::vector<stbi_uc> pictures[2];
        int w = 0, h = 0;
        for (int lost = 0; lost < 2; ++lost) {
            options.screenshot = dir + "/" + scene + (lost ? "-lost.png" : "-kept.png");
            options.script = dir + "/context.txt";
            options.logFile = dir + "/context.log";
            std::ofstream(options.script) << (lost ? "0.2 app context-lost\n" : "");
            ASSERT_EQ(app::Run(options), 0);
            pictures[lost] = ReadPng(options.screenshot, w, h);
            ASSERT_FALSE(pictures[lost].empty());
            std::ifstream log(options.logFile);
            const std::string text((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
            EXPECT_EQ(text.find("Graphics context lost: the renderer is built again") != std::string::npos, lost == 1);
        }
        ASSERT_EQ(pictures[0].size(), pictures[1].size());
        size_t differ = 0;
        for (size_t i = 0; i < pictures[0].size(); ++i) differ += pictures[0][i] != pictures[1][i];
        EXPECT_EQ(differ, 0u) << "of " << pictures[0].size() << " channel values";
    }
}

TEST(Install, HeadlessHasNoRenderer) {
    app::RegisterAllTypes();
    ManualClock clock;
    EngineOptions eo;
    eo.settingsDir = testing::TempDir();
    eo.headless = true;
    Engine engine(clock, eo);
    app::Options options;
    options.headless = true;
    app::InstallServices(engine, options, nullptr);
    EXPECT_EQ(engine.Get<render::Renderer>(), nullptr);
    for (int i = 0; i < 3; ++i) {
        clock.Advance(1.0 / 60);
        engine.Frame();
    }
}
