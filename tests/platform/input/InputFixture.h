// InputFixture.h: a test world with the input service alone, and the action maps of the input tests.
#pragma once

#include <gtest/gtest.h>

#include "platform/input/ActionSet.h"
#include "platform/input/InputSystem.h"
#include "support/World.h"

namespace ovelka::input::test {

class InputFixture : public testing::Test {
protected:
    explicit InputFixture(bool windowInput = false)
        : world({.services = app::service::Input, .windowInput = windowInput}) {}

    ovelka::test::World world;
    InputSystem& input = world.Service<InputSystem>();

    // Loads a script of its own (the one under test) whose times are seconds of the manual clock (frame n runs at
    // n / 60 s).
    void Script(const std::string& text) { ASSERT_EQ(input.LoadScriptText(text, "test.script"), ""); }

    std::unique_ptr<ActionSet> GameActions() {
        auto set = ActionSet::Load(input, world.engine().AssetPath("input/PlayerInputActions.json"));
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
