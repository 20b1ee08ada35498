// UiFixture.h: a test world with the input and UI services, and the rectangles of scenes built from JSON.
#pragma once

#include <gtest/gtest.h>

#include "platform/input/InputSystem.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"
#include "support/World.h"

namespace ovelka::ui::test {

class UiFixture : public testing::Test {
protected:
    explicit UiFixture(unsigned services = app::service::Input | app::service::Ui) : world({.services = services}) {
        ui.SetDrawListWanted(true);  // as the renderer has it, so that the tests can read what would be drawn
    }

    ovelka::test::World world;
    input::InputSystem& input = world.Service<input::InputSystem>();
    UiSystem& ui = world.Service<UiSystem>();

    const Rect& ScreenRect(const char* path) { return world.Get<RectTransform>(path).ScreenRect(); }
};

// A rectangle element: {"type": "RectTransform", ...} with anchors, pivot, position and size.
inline std::string RectJson(const std::string& anchorMin, const std::string& anchorMax, const std::string& pivot,
                            const std::string& position, const std::string& size) {
    return R"({"type": "RectTransform", "anchorMin": )" + anchorMin + R"(, "anchorMax": )" + anchorMax +
           R"(, "pivot": )" + pivot + R"(, "anchoredPosition": )" + position + R"(, "sizeDelta": )" + size + "}";
}

}  // namespace ovelka::ui::test
