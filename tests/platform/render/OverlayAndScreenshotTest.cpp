#include <SDL.h>
#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>
#include <stb_image.h>

#include <filesystem>

#include "SceneSupport.h"
#include "platform/render/DeveloperOverlay.h"
#include "platform/render/RenderConfig.h"
#include "platform/render/Screenshot.h"

using namespace ovelka;
using namespace ovelka::render;

namespace {

SDL_Event Key(SDL_Keycode key, bool repeat = false) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = key;
    e.key.repeat = repeat;
    return e;
}

class Overlay : public testing::Test, protected test::SceneFixture {
protected:
    DeveloperOverlay overlay{engine, nullptr, nullptr};
    RenderConfig config;
    RenderStats stats;
};

}  // namespace

TEST_F(Overlay, F1ShowsItAndTheDebugDrawingWithIt) {
    EXPECT_FALSE(overlay.Shown());
    EXPECT_FALSE(engine.debugDraw().Enabled());
    EXPECT_TRUE(overlay.HandleEvent(Key(SDLK_F1)));
    EXPECT_TRUE(overlay.Shown());
    EXPECT_TRUE(engine.debugDraw().Enabled()) << "colliders and the navigation mesh are collected while it shows";
    EXPECT_TRUE(overlay.HandleEvent(Key(SDLK_F1, true)));
    EXPECT_TRUE(overlay.Shown()) << "a held key toggles once";
    EXPECT_FALSE(overlay.HandleEvent(Key(SDLK_a))) << "other keys go to the game";
    overlay.SetShowDebugDraw(false);
    EXPECT_FALSE(engine.debugDraw().Enabled());
    overlay.SetShowDebugDraw(true);
    EXPECT_TRUE(overlay.HandleEvent(Key(SDLK_F1)));
    EXPECT_FALSE(overlay.Shown());
    EXPECT_FALSE(engine.debugDraw().Enabled());
}

TEST_F(Overlay, ShowsTheSceneTreeWithComponentFields) {
    ASSERT_EQ(Load(R"({"objects": [{"name": "Lamp", "components": [{"type": "Light", "intensity": 2.5}],
                                    "children": [{"name": "Shade", "components": [{"type": "MeshRenderer"}]}]}]})"),
              "");
    overlay.SetShown(true);
    Step();
    overlay.Draw({0, 1280, 720}, stats, config);
    ImGuiWindow* frame = ImGui::FindWindowByName("Frame");
    ImGuiWindow* scene = ImGui::FindWindowByName("Scene");
    ASSERT_TRUE(frame);
    ASSERT_TRUE(scene);
    EXPECT_GT(scene->DrawList->VtxBuffer.Size, 0) << "the tree was drawn";
    EXPECT_EQ(ImGui::GetFrameCount(), 1);
    overlay.SetShown(false);
    overlay.Draw({0, 1280, 720}, stats, config);
    EXPECT_EQ(ImGui::GetFrameCount(), 1) << "hidden, it builds no frame";
}

TEST(OverlayFields, FormatReadably) {
    struct Case {
        const char* json;
        const char* text;
    } cases[] = {{"2.5", "2.5"},          {"0.30000001192092896", "0.3"}, {"1e-9", "0"},
                 {"[1.0, 0.5, 0.25]", "[1, 0.5, 0.25]"}, {"\"Spot\"", "Spot"},     {"true", "true"},
                 {"{\"ref\": \"Door\"}", "{ref: Door}"},  {"null", "null"},         {"-3", "-3"}};
    for (auto& c : cases) EXPECT_EQ(FormatValue(Json::parse(c.json), 3), c.text) << c.json;
}

TEST(Screenshot, WritesAPngThatReadsBack) {
    const std::string path = testing::TempDir() + "/shot.png";
    std::vector<uint8_t> rgba(3 * 2 * 4);
    for (size_t i = 0; i < rgba.size(); ++i) rgba[i] = uint8_t(i * 10);
    ASSERT_EQ(WritePng(path, 3, 2, rgba), "");
    int w = 0, h = 0, channels = 0;
    stbi_uc* back = stbi_load(path.c_str(), &w, &h, &channels, 4);
    ASSERT_TRUE(back);
    EXPECT_EQ(w, 3);
    EXPECT_EQ(h, 2);
    EXPECT_EQ(std::vector<uint8_t>(back, back + rgba.size()), rgba) << "rows in order, top first";
    stbi_image_free(back);
}

TEST(Screenshot, SaysWhyItCannotWrite) {
    const std::string missing = testing::TempDir() + "/no/such/folder/shot.png";
    std::string error = WritePng(missing, 1, 1, {0, 0, 0, 255});
    EXPECT_NE(error.find(missing), std::string::npos) << error;
    EXPECT_NE(error.find("does not exist"), std::string::npos) << error;
    error = WritePng(testing::TempDir() + "/short.png", 4, 4, {0, 0, 0, 255});
    EXPECT_NE(error.find("no image to write"), std::string::npos) << error;
    EXPECT_FALSE(std::filesystem::exists(testing::TempDir() + "/short.png"));
}
