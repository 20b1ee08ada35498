// InputFixture.h: an engine on a manual clock at 60 frames per second with the headless input system.
#pragma once

#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/input/ActionSet.h"
#include "platform/input/InputSystem.h"

namespace ovelka::input::test {

class InputFixture : public testing::Test {
protected:
    static constexpr double Fps = 60;

    static EngineOptions Headless(std::string assetDir = OVELKA_ASSET_DIR) {
        EngineOptions o;
        o.assetDir = std::move(assetDir);
        o.settingsDir = testing::TempDir();
        o.headless = true;
        return o;
    }

    explicit InputFixture(InputBackend backend = InputBackend::Headless)
        : input(engine.AddSystem(std::make_unique<InputSystem>(engine, backend))) {}

    ManualClock clock;
    Engine engine{clock, Headless()};
    InputSystem& input;

    void Frame(int count = 1) {
        for (int i = 0; i < count; ++i) {
            clock.Advance(1 / Fps);
            engine.Frame();
        }
    }
    // Loads a script whose times are seconds of the manual clock (frame n runs at n / 60 s).
    void Script(const std::string& text) { ASSERT_EQ(input.LoadScriptText(text, "test.script"), ""); }

    std::unique_ptr<ActionSet> GameActions() {
        auto set = ActionSet::Load(input, engine.AssetPath("input/PlayerInputActions.json"));
        EXPECT_EQ(set.Error(), "");
        return set ? std::move(*set) : nullptr;
    }
    std::unique_ptr<ActionSet> Actions(const std::string& json) {
        auto set = ActionSet::Parse(input, json, "test.json");
        EXPECT_EQ(set.Error(), "");
        return set ? std::move(*set) : nullptr;
    }
};

}  // namespace ovelka::input::test
