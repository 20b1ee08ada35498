// UiFixture.h: an engine on a manual clock with the input and UI systems, and scenes built from a few lines of JSON.
#pragma once

#include <gtest/gtest.h>

#include "SceneLookup.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneFile.h"
#include "platform/input/InputSystem.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/UiTypes.h"

namespace ovelka::ui::test {

class UiFixture : public testing::Test {
protected:
    static EngineOptions Headless() {
        EngineOptions o;
        o.settingsDir = testing::TempDir();
        o.headless = true;
        return o;
    }
    UiFixture() { RegisterUiTypes(); }

    ManualClock clock;
    Engine engine{clock, Headless()};
    input::InputSystem& input = engine.AddSystem(std::make_unique<input::InputSystem>(engine));
    UiSystem& ui = engine.AddSystem(std::make_unique<UiSystem>(engine));

    void Frame(int count = 1) {
        for (int i = 0; i < count; ++i) {
            clock.Advance(1 / 60.0);
            engine.Frame();
        }
    }
    void Script(const std::string& text) { ASSERT_EQ(input.LoadScriptText(text, "ui.script"), ""); }

    // Objects of a scene file's "objects" list.
    void Load(const std::string& objects) {
        ASSERT_EQ(scenefile::ReadText(engine.scene(), R"({"objects": [)" + objects + "]}", "ui.scene",
                                      engine.AssetDir()).Error(),
                  "");
        engine.scene().CommitBatch();
    }
    GameObject& Object(const char* path) { return ovelka::test::FindObject(engine.scene(), path); }
    template <class T>
    T& Get(const char* path) {
        return ovelka::test::FindComponent<T>(engine.scene(), path);
    }
    const Rect& ScreenRect(const char* path) { return Get<RectTransform>(path).ScreenRect(); }
};

// A rectangle element: {"type": "RectTransform", ...} with anchors, pivot, position and size.
inline std::string RectJson(const std::string& anchorMin, const std::string& anchorMax, const std::string& pivot,
                            const std::string& position, const std::string& size) {
    return R"({"type": "RectTransform", "anchorMin": )" + anchorMin + R"(, "anchorMax": )" + anchorMax +
           R"(, "pivot": )" + pivot + R"(, "anchoredPosition": )" + position + R"(, "sizeDelta": )" + size + "}";
}

}  // namespace ovelka::ui::test
