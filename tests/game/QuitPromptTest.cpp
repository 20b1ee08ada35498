// Back on the title asks to quit, unless a control or a cancel button took that Back, or it was the Back of the frame
// the title started in; a prompt without its popup says so.
#include <gtest/gtest.h>

#include "game/QuitPrompt.h"
#include "support/World.h"

using namespace ovelka;
using namespace ovelka::test;

namespace {

// A screen with a cancel button on it when `page` (a page's Back), the prompt, and its popup (hidden).
std::string Title(bool page) {
    const std::string rect = R"({"type": "RectTransform", "anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5],
                                 "sizeDelta": [300, 100], "anchoredPosition": )";
    std::string scene = R"({"name": "EventSystem", "components": [{"type": "EventSystem"}]},
        {"name": "Prompt", "components": [{"type": "QuitPrompt", "_popup": {"ref": "popup"}}]},
        {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [)";
    if (page) scene += R"({"name": "Back", "components": [)" + rect + R"([0, -300]}, {"type": "Image"},
                             {"type": "Button", "cancel": true}]},)";
    scene += R"({"name": "Play", "components": [)" + rect + R"([0, 300]}, {"type": "Image"}, {"type": "Button"}]},
            {"name": "Popup", "id": "popup", "active": false, "components": [)" + rect + R"([0, 0]}, {"type": "Image"}]}]})";
    return scene;
}

void Tap(World& world, const std::string& key) {
    world.Input("key down " + key);
    world.Frames(1);
    world.Input("key up " + key);
    world.Frames(1);
}

}  // namespace

TEST(QuitPrompt, BackOpensItUnlessACancelButtonOrTheFirstFrameHadIt) {
    const struct {
        const char* what;
        bool page;
        bool backInFirstFrame;
        bool opens;
    } cases[] = {
        {"the title", false, false, true},
        {"a page's Back button took it", true, false, false},
        {"the Back of the frame the title started in", false, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        World world;
        if (c.backInFirstFrame) world.Input("key down escape");
        ASSERT_TRUE(world.Load(Title(c.page)));
        world.Frames(2);
        if (c.backInFirstFrame) {
            world.Input("key up escape");
            world.Frames(1);
        } else {
            Tap(world, "escape");
        }
        EXPECT_EQ(world.Get<QuitPrompt>("Prompt").IsOpen(), c.opens);
        EXPECT_EQ(world.AnyObject("Popup").ActiveSelf(), c.opens);
    }
}

TEST(QuitPrompt, WithoutItsPopupItSaysSoAndBackDoesNothing) {
    World world;
    world.ExpectLog(LogLevel::Error, "QuitPrompt on 'Prompt' has no popup");
    ASSERT_TRUE(world.Load(R"({"name": "Prompt", "components": [{"type": "QuitPrompt"}]})"));
    world.Frames(1);
    Tap(world, "escape");
    EXPECT_FALSE(world.Get<QuitPrompt>("Prompt").IsOpen());
}
