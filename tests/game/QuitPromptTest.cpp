// Back on the title asks to quit, unless a control or a cancel button took that Back, or it was the Back of the frame
// the title started in; each Back opens it with Stay focused and framed; a prompt without its popup says so.
#include <gtest/gtest.h>

#include "game/QuitPrompt.h"
#include "platform/ui/EventSystem.h"
#include "support/World.h"

using namespace ovelka;
using namespace ovelka::test;

namespace {

// A screen with a cancel button on it when `page` (a page's Back), the prompt, and its popup (hidden), covering the
// screen, with its Stay button, the cancel one.
std::string Title(bool page) {
    const std::string rect = R"({"type": "RectTransform", "anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5],
                                 "sizeDelta": [300, 100], "anchoredPosition": )";
    std::string scene = R"({"name": "EventSystem", "components": [{"type": "EventSystem"}]},
        {"name": "Prompt", "components": [{"type": "QuitPrompt", "_popup": {"ref": "popup"}}]},
        {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [)";
    if (page) scene += R"({"name": "Back", "components": [)" + rect + R"([0, -300]}, {"type": "Image"},
                             {"type": "Button", "cancel": true}]},)";
    scene += R"({"name": "Play", "components": [)" + rect + R"([0, 300]}, {"type": "Image"}, {"type": "Button"}]},
            {"name": "Popup", "id": "popup", "active": false, "components": [{"type": "RectTransform",
                 "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}, {"type": "Image"}],
             "children": [{"name": "Stay", "components": [)" + rect + R"([0, 0]}, {"type": "Image"},
                          {"type": "Button", "cancel": true}]}]}]})";
    return scene;
}

// A press and release of a key or a pad button (a script line without its "down"/"up" word, "key" when bare).
void Tap(World& world, std::string control) {
    if (control.find(' ') == std::string::npos) control = "key " + control;
    const size_t space = control.rfind(' ');
    world.Input(control.substr(0, space) + " down " + control.substr(space + 1));
    world.Frames(1);
    world.Input(control.substr(0, space) + " up " + control.substr(space + 1));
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

TEST(QuitPrompt, EachBackOpensItWithStayFocusedAndItsFrameShownAtOnce) {
    for (const char* back : {"key escape", "key back", "pad 0 buttonEast"}) {
        SCOPED_TRACE(back);
        World world;
        ASSERT_TRUE(world.Load(Title(false)));
        world.Input("pad 0 added");
        world.Frames(2);
        auto& events = world.Get<ui::EventSystem>("EventSystem");
        ASSERT_FALSE(events.FocusVisible()) << "no frame before the keys or a pad are used";
        Tap(world, back);
        ASSERT_TRUE(world.Get<QuitPrompt>("Prompt").IsOpen());
        ASSERT_NE(events.Focused(), nullptr);
        EXPECT_EQ(events.Focused()->Name(), "Stay");
        EXPECT_TRUE(events.FocusVisible()) << "Stay shows only its tint";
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
