/*
 * Tests the developer overlay and the PNG writer with no window and no OpenGL context of their
 * own. The overlay tests switch the developer tools on and off, call Draw by hand and then look
 * into ImGui's windows and frame count to see what was built. The screenshot tests write into the
 * temporary folder and read the file back or search the error text; an empty string means success.
 */
#include <SDL.h>
#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>
#include <stb_image.h>

#include <filesystem>

#include "SceneSupport.h"
#include "platform/render/DeveloperOverlay.h"
#include "platform/render/DeveloperTools.h"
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
    DeveloperTools tools{engine};  // no input: shown and hidden by the test
    // Declared after the tools it is given: members are destroyed in reverse order, so the overlay
    // goes first.
    DeveloperOverlay overlay{engine, tools, nullptr, nullptr};
    RenderConfig config;
    RenderStats stats;
};

}  // namespace

TEST_F(Overlay, F1GoesOnToTheInputAndTheOverlayShowsWhileTheToolsDo) {
    // False means that the overlay did not consume the event. The tools stay hidden too, as they
    // have no input here to get the key from.
    EXPECT_FALSE(overlay.HandleEvent(Key(SDLK_F1))) << "the developer tools take it from the input system";
    EXPECT_FALSE(tools.Shown());
    tools.SetShown(true);
    EXPECT_TRUE(engine.debugDraw().Enabled()) << "colliders and the navigation mesh are collected while it shows";
    EXPECT_FALSE(overlay.HandleEvent(Key(SDLK_a))) << "other keys go to the game";
    tools.SetShown(false);
    EXPECT_FALSE(engine.debugDraw().Enabled());
}

TEST_F(Overlay, ShowsTheSceneTreeWithComponentFieldsAndTheGamesPanels) {
    ASSERT_EQ(Load(R"({"objects": [{"name": "Lamp", "components": [{"type": "Light", "intensity": 2.5}],
                                    "children": [{"name": "Shade", "components": [{"type": "MeshRenderer"}]}]}]})"),
              "");
    // Counts the runs of the panel's callback, which raises it through the reference it captured.
    int fills = 0;
    tools.AddPanel("Lamps", [&](DevPanel& panel) { panel.Add("lit", "%d", ++fills); });
    tools.SetShown(true);
    Step();
    overlay.Draw({0, 1280, 720}, stats, config);
    // ImGui looks windows up by title, so these must match the titles the overlay uses and the
    // name given to AddPanel. Null means that no such window was begun.
    ImGuiWindow* frame = ImGui::FindWindowByName("Frame");
    ImGuiWindow* scene = ImGui::FindWindowByName("Scene");
    ImGuiWindow* lamps = ImGui::FindWindowByName("Lamps");
    ASSERT_TRUE(frame);
    ASSERT_TRUE(scene);
    ASSERT_TRUE(lamps);
    EXPECT_GT(scene->DrawList->VtxBuffer.Size, 0) << "the tree was drawn";
    EXPECT_GT(lamps->DrawList->VtxBuffer.Size, 0) << "the panel's rows were drawn";
    EXPECT_EQ(fills, 1);
    // A new ImGui context counts from 0, so 1 is exactly one frame. Still 1 after the second Draw,
    // it shows that no further frame was begun.
    EXPECT_EQ(ImGui::GetFrameCount(), 1);
    tools.SetShown(false);
    overlay.Draw({0, 1280, 720}, stats, config);
    EXPECT_EQ(ImGui::GetFrameCount(), 1) << "hidden, it builds no frame";
    EXPECT_EQ(fills, 1) << "nor fills a panel";
}

TEST(OverlayFields, FormatReadably) {
    // 0.30000001192092896 is the float 0.3f widened to double; it must come out as 0.3, not with
    // its rounding tail. 1e-9 becomes 0, not an exponent.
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
    // The 24 bytes run from 0 to 230 without overflow and all differ, so a swapped channel, row or
    // column cannot go unnoticed.
    for (size_t i = 0; i < rgba.size(); ++i) rgba[i] = uint8_t(i * 10);
    ASSERT_EQ(WritePng(path, 3, 2, rgba), "");
    int w = 0, h = 0, channels = 0;
    // Four channels are asked for so that the result has the same layout and length as rgba.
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
    // 4 x 4 pixels need 64 bytes and four are given. The call must fail and leave no file behind,
    // which the last check looks for.
    error = WritePng(testing::TempDir() + "/short.png", 4, 4, {0, 0, 0, 255});
    EXPECT_NE(error.find("no image to write"), std::string::npos) << error;
    EXPECT_FALSE(std::filesystem::exists(testing::TempDir() + "/short.png"));
}
