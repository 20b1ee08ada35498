/*
 * Feeds text scripts to the input system and checks the messages for refused lines, the steps that
 * lines parse into, and what due steps do to keys, mouse, touches, screen and service drivers.
 * Refused scripts go through input.LoadScriptText, whose returned message is compared; well-formed
 * call and load lines go straight to InputScript::Parse. The other tests load a script, run frames
 * and read the state back from input, because a step acts in the frame that reaches its time.
 * Frame n reaches n/60 s, so a step at 0.1 s acts in frame 6, and the frame counts follow from
 * that.
 */
#include <gmock/gmock.h>

#include "InputFixture.h"

namespace ovelka::input::test {
namespace {

// A script that must be refused, with the start of the message expected for it. The message opens
// with the script's name and the number of the bad line, counted from 1.
struct BadLine {
    std::string script;
    std::string error;
};

// Takes the fixture's default setting, in which a script's screen line decides the screen size;
// WindowScripts further down passes true and gets the other behaviour.
class InputScripts : public InputFixture {};

// No frame runs here, so these errors come from loading alone. Loading therefore has to follow the
// state that the lines build up: a finger that begins twice is refused at its second line, and an
// axis line is refused when no line before it added the pad.
TEST_F(InputScripts, ABadLineIsReportedWithFileAndLine) {
    const BadLine cases[] = {
        {"0 key down w\n\n# a comment\n1 jump\n", "play.script:4: unknown command 'jump'"},
        {"0 key down shift\n", "play.script:1: unknown key 'shift'"},
        {"0 key press w\n", "play.script:1: expected down or up, got 'press'"},
        {"1 key down w\n0.5 key up w\n", "play.script:2: time 0.5 is before the line above"},
        {"soon key down w\n", "play.script:1: expected a time in seconds (or +seconds), got 'soon'"},
        {"0 touch 0 moved 1 2\n", "play.script:1: finger 0 is not down"},
        {"0 touch 0 began 1 2\n0 touch 0 began 1 2\n", "play.script:2: finger 0 is down already"},
        {"0 touch 0 began 1\n", "play.script:1: missing a position x y"},
        {"0 touch 0 began 1 2 3\n", "play.script:1: unexpected '3'"},
        {"0 touch 100 began 1 2\n", "play.script:1: finger ids from 100 up are reserved"},
        {"0 touch 0 pressed 1 2\n", "play.script:1: unknown touch phase 'pressed'"},
        {"0 pad 1 axis leftX 0.5\n", "play.script:1: gamepad 1 is not connected"},
        {"0 pad 1 added\n0 pad 1 axis leftX 1.5\n", "play.script:2: axis value 1.5 is outside -1..1"},
        {"0 pad 1 added\n0 pad 1 axis leftTrigger -0.5\n", "play.script:2: axis value -0.5 is outside 0..1"},
        {"0 pad 1 added\n0 pad 1 down triangle\n", "play.script:2: unknown gamepad button 'triangle'"},
        {"0 mouse down thumb\n", "play.script:1: unknown mouse button 'thumb'"},
        {"0 mouse move x 1\n", "play.script:1: expected two numbers, got 'x'"},
        {"0 mouse move 100001 0\n", "play.script:1: 100001 is outside -100000..100000 pixels"},
        {"0 mouse to 5 -1e20\n", "play.script:1: -1e20 is outside -100000..100000 pixels"},
        {"0 mouse scroll 0 1e9\n", "play.script:1: 1e9 is outside -100000..100000 pixels"},
        {"0 touch 0 began 3e38 1\n", "play.script:1: 3e38 is outside -100000..100000 pixels"},
        {"0 screen 1e6 1080\n", "play.script:1: 1e6 is outside -100000..100000 pixels"},
        {"0 press Canvas/Button for -1\n", "play.script:1: a press cannot last less than 0 seconds"},
        {"0 screen 100 50 insets 60 0 60 0\n", "play.script:1: the insets leave no screen"},
        {"0 call\n", "play.script:1: expected 'call OBJECT/Component.Method [arguments]'"},
        {"0 call Door.Open\n", "play.script:1: expected OBJECT/Component.Method, got 'Door.Open'"},
        {"0 call Door/Open\n", "play.script:1: expected OBJECT/Component.Method, got 'Door/Open'"},
        {"0 call /Door.Open\n", "play.script:1: expected OBJECT/Component.Method, got '/Door.Open'"},
        {"0 call Door/.Open\n", "play.script:1: expected OBJECT/Component.Method, got 'Door/.Open'"},
        {"0 call Door/Door.\n", "play.script:1: expected OBJECT/Component.Method, got 'Door/Door.'"},
        {"0 call P/M.RespawnPlayer [1, 2\n", "play.script:1: unclosed bracket in the arguments"},
        {"0 call P/M.RespawnPlayer 1, 2]\n", "play.script:1: unmatched ']' in the arguments"},
        {"0 call S/S.PlaySound \"Jump\n", "play.script:1: unclosed quote in the arguments"},
        {"0 call P/M.Walk_Speed 1.5.2\n", "play.script:1: argument '1.5.2' is not a value"},
        {"0 call P/M.RespawnPlayer [1,,2]\n", "play.script:1: argument '[1,,2]' is not a value"},
        {"0 call \"Main Camera/CameraShake.TriggerShake 1\n", "play.script:1: unclosed quote in the call's target"},
        {"0 load\n", "play.script:1: expected 'load SCENE' (a name, a build index or a path)"},
        {"0 load Menu Scene\n", "play.script:1: unexpected 'Scene'"},
        {"0 network wifi\n", "play.script:1: expected 'network none', 'carrier', 'local' or 'system', got 'wifi'"},
        {"0 network\n", "play.script:1: expected 'network none', 'carrier', 'local' or 'system', got ''"},
        {"0 network local now\n", "play.script:1: unexpected 'now'"},
        {"0 app sleep\n", "play.script:1: expected 'app background', 'foreground' or 'context-lost', got 'sleep'"},
        {"0 app background now\n", "play.script:1: unexpected 'now'"},
        {"0 ads next-load\n", "play.script:1: expected 'ads next-load ok' or 'ads next-load fail TEXT'"},
        {"0 ads next-load fail\n", "play.script:1: expected 'ads next-load ok' or 'ads next-load fail TEXT'"},
        {"0 ads next-show ok\n", "play.script:1: expected 'ads next-show fail TEXT'"},
        {"0 ads pay 10\n", "play.script:1: 'ads pay' needs a currency code after the value"},
        {"0 ads pay ten USD\n", "play.script:1: expected the value in micros, got 'ten'"},
        {"0 ads close now\n", "play.script:1: unexpected 'now'"},
        {"0 ads watch\n", "play.script:1: unknown ads step 'watch' (next-load, next-show, click, pay, close)"},
    };
    for (const BadLine& c : cases) {
        // A script that loads gives back an empty string, which cannot start with the expected
        // text, so a bad line that slips through fails its case.
        const std::string error = input.LoadScriptText(c.script, "play.script");
        // A prefix match: the message may go on after the expected part. The script is printed
        // because the cases share one loop and the message alone may not tell them apart.
        EXPECT_THAT(error, testing::StartsWith(c.error)) << c.script;
    }
}

// A plain TEST, since parsing needs neither an input system nor a world. The last '/' of the
// target ends the object's path and the '.' after it separates component from method, so the dot
// in "Sound Manager.v2" stays in the path. Quotes around the target allow spaces in it.
TEST(InputScriptCalls, CallAndLoadLinesReadTheirTargetAndArguments) {
    struct Good {
        std::string line;
        // The dump has no spaces between values, so the script's [1, 0, -2.5] is expected as
        // [1,0,-2.5]. A bare word such as Jumpscare becomes a JSON string, and spaces inside
        // quotes are kept.
        std::string path, component, method, args;  // args: the JSON values, dumped as a list
    };
    const Good cases[] = {
        {"0 call Player/MovementController.UpdateStaminaBar", "Player", "MovementController", "UpdateStaminaBar", "[]"},
        {"0 call Rig/Camera/CameraShake.TriggerShake 2 null", "Rig/Camera", "CameraShake", "TriggerShake", "[2,null]"},
        {"0 call Player/MovementController.TogglePlayerState [1, 0, -2.5] true 90", "Player", "MovementController",
         "TogglePlayerState", "[[1,0,-2.5],true,90]"},
        {"0 call \"Sound Manager.v2/SoundManager.PlaySound\" Jumpscare", "Sound Manager.v2", "SoundManager",
         "PlaySound", "[\"Jumpscare\"]"},
        {"0 call \"Main Camera/CameraShake.TriggerShake\"", "Main Camera", "CameraShake", "TriggerShake", "[]"},
        {"0 call Box/GameObject.SetActive false", "Box", "GameObject", "SetActive", "[false]"},
        {"0 call Sign/Label.SetText \"two  words\" # and a comment", "Sign", "Label", "SetText", "[\"two  words\"]"},
        {"0 call A/B.C {\"ref\": \"x\"} [[1], [2]]", "A", "B", "C", "[{\"ref\":\"x\"},[[1],[2]]]"},
        {"0 load MenuScene", "MenuScene", "", "", "[]"},
        {"0 load 2", "2", "", "", "[]"},
    };
    for (const Good& c : cases) {
        InputScript script;
        std::string error;
        ASSERT_TRUE(InputScript::Parse(c.line + "\n", "s", script, error)) << error;
        // The next line indexes the first step, so the test must stop here if there is none; more
        // than one would mean the line was split.
        ASSERT_EQ(script.steps.size(), 1u) << c.line;
        const ScriptStep& step = script.steps[0];
        // A load line has no component or method: its scene goes into path, a build index such as
        // 2 included, as text. The empty component in the table is what marks these cases.
        const bool load = c.component.empty();
        EXPECT_EQ(step.kind, load ? ScriptStep::Kind::Load : ScriptStep::Kind::Call) << c.line;
        EXPECT_EQ(step.path, c.path) << c.line;
        EXPECT_EQ(step.component, c.component) << c.line;
        EXPECT_EQ(step.method, c.method) << c.line;
        EXPECT_EQ(Json(step.args).dump(), c.args) << c.line;
    }
}

// Each service step reaches its service's driver at its time with its words; an error it answers, and a step for
// a service without a driver, are logged with the line.
TEST_F(InputScripts, ServiceStepsReachTheirDriversWithTheirWords) {
    // The driver below holds this by reference and stays registered with input, so frames may run
    // only while this test body is active.
    std::vector<std::string> seen;
    // The driver receives the words after the service's name. Free text after 'fail' arrives as
    // one word, with its runs of spaces reduced to one: "No fill:  try later" comes as [No fill:
    // try later].
    input.SetServiceDriver("ads", [&](const std::vector<std::string>& w) {
        std::string line;
        for (const auto& word : w) line += "[" + word + "]";
        seen.push_back(line);
        // An empty answer means the step was carried out; any other text is an error that input
        // logs under the script's name and line.
        return w[0] == "close" ? std::string("no full-screen ad is up to close") : std::string();
    });
    Script("0 ads next-load fail No fill:  try later\n0 ads next-load ok\n0.5 ads pay 2500 EUR\n"
           "+0 ads next-show fail Ad already shown.\n1 ads close\n1 network none\n");
    // The first frame reaches 1/60 s, which covers the two steps at 0 but not the one at 0.5.
    world.Frames(1);
    EXPECT_THAT(seen, testing::ElementsAre("[next-load][fail][No fill: try later]", "[next-load][ok]"));
    // Now 61 frames have run, past the last steps at 1 s (frame 60). The line with +0 shares the
    // 0.5 s of the line above and still runs after it.
    world.Frames(60);
    EXPECT_THAT(seen, testing::ElementsAre("[next-load][fail][No fill: try later]", "[next-load][ok]",
                                           "[pay][2500][EUR]", "[next-show][fail][Ad already shown.]", "[close]"));
    world.ExpectLog(LogLevel::Error, "test.script:5: no full-screen ad is up to close");
    // Only "ads" was given a driver, so the network step has nowhere to go and is logged instead
    // of stopping the run.
    world.ExpectLog(LogLevel::Error, "test.script:6: no network service in this run to drive");
}

TEST_F(InputScripts, AFailedLoadKeepsThePreviousScript) {
    Script("0.05 key down w\n");
    // The bad script must be refused as a whole before it replaces anything. If it cleared the
    // running script first, W would never go down.
    EXPECT_NE(input.LoadScriptText("0 key down nothing\n", "bad.script"), "");
    // Four frames reach 0.067 s, past the surviving step at 0.05 s.
    world.Frames(4);
    EXPECT_TRUE(input.GetDevices().keyboard.IsDown(Key::W));
}

TEST_F(InputScripts, RelativeTimesCountFromTheLineAbove) {
    // The times add up to 0.1, 0.2 and 0.2 s, which are frames 6, 12 and 12. Each change is
    // checked in the frame before it is due and in the frame itself, so a step that acts one frame
    // early or late fails.
    Script("0.1 key down w\n+0.1 key up w\n+0 key down s\n");
    world.Frames(5);
    EXPECT_FALSE(input.GetDevices().keyboard.IsDown(Key::W));
    world.Frames(1);
    EXPECT_TRUE(input.GetDevices().keyboard.IsDown(Key::W));
    world.Frames(5);
    EXPECT_TRUE(input.GetDevices().keyboard.IsDown(Key::W));
    EXPECT_FALSE(input.GetDevices().keyboard.IsDown(Key::S));
    world.Frames(1);
    EXPECT_FALSE(input.GetDevices().keyboard.IsDown(Key::W));
    EXPECT_TRUE(input.GetDevices().keyboard.IsDown(Key::S));
    // The last step has run in this same frame, so the script counts as finished at once and not a
    // frame later.
    EXPECT_TRUE(input.ScriptFinished());
}

TEST_F(InputScripts, TheScreenStepSetsSizeAndInsets) {
    Script("0 screen 2400 1080 insets 90 0 0 20\n");
    world.Frames();
    EXPECT_EQ(input.GetScreen().width, 2400);
    // The first inset moves the left edge to 90 and narrows the area to 2400 - 90 = 2310. The last
    // one lowers the height to 1080 - 20 = 1060 without moving y, so it is taken from the top.
    EXPECT_EQ(input.GetScreen().SafeArea(), vec4(90, 0, 2310, 1060));
}

TEST_F(InputScripts, APressWithoutAControlIsLoggedWithTheLine) {
    Script("# presses\n0 press Canvas/Nothing\n");
    world.Frames(2);
    world.ExpectLog(LogLevel::Error, "test.script:2: no UI control 'Canvas/Nothing' to press");
    EXPECT_TRUE(input.GetTouches().All().empty());
}

TEST_F(InputScripts, APressPutsAFingerOnTheControlsCentreForItsDuration) {
    // Stands in for the UI: it maps a control's path to its centre in pixels, and nullopt means
    // there is no such control.
    input.SetControlLocator([](std::string_view path) -> std::optional<vec2> {
        if (path == "Canvas/Sprint") return vec2(300, 200);
        return std::nullopt;
    });
    // The script's own finger takes identifier 0 first, so the press has to choose the next free
    // one.
    Script("0 touch 0 began 5 5\n0 press Canvas/Sprint for 0.1\n");
    world.Frames();
    const Touch* press = input.GetTouches().Find(1);
    ASSERT_TRUE(press) << "finger 0 is taken, so the press gets 1";
    EXPECT_EQ(press->position, vec2(300, 200));
    EXPECT_EQ(press->phase, TouchPhase::Began);
    // This is frame 5, at 0.083 s, so the finger is still held. The next frame reaches 0.1 s and
    // lifts it.
    world.Frames(4);
    // The touch is looked up again after each run of frames, so the test does not depend on where
    // touches are stored.
    ASSERT_TRUE(input.GetTouches().Find(1));
    EXPECT_EQ(input.GetTouches().Find(1)->phase, TouchPhase::Stationary);
    world.Frames();
    ASSERT_TRUE(input.GetTouches().Find(1));
    EXPECT_EQ(input.GetTouches().Find(1)->phase, TouchPhase::Ended) << "released after 0.1 s";
}

// In a window the window sets the screen: the script's positions, pixels of its own screen, are scaled to it, and
// a screen line changes the scale but not the size.
class WindowScripts : public InputFixture {
protected:
    WindowScripts() : InputFixture(true) {}
};

TEST_F(WindowScripts, PositionsAreScaledToTheWindow) {
    // Half the script's default 1920 x 1080 in both directions, so positions are halved: 1920, 540
    // becomes 960, 270 and the mouse's 480, 270 becomes 240, 135.
    input.SetScreenSize(960, 540);
    Script("0 touch 0 began 1920 540\n"
           "0 mouse to 480 270\n"
           "0.05 screen 1280 720 insets 40 0 0 0\n"
           "0.1 touch 0 moved 640 360\n");
    world.Frames();
    ASSERT_TRUE(input.GetTouches().Find(0));
    EXPECT_EQ(input.GetTouches().Find(0)->position, vec2(960, 270)) << "of the default 1920 x 1080";
    EXPECT_EQ(input.GetDevices().mouse.position, vec2(240, 135));
    // Frame 7 is past both later steps. The script's screen is now 1280 x 720, so the factor is
    // 960 / 1280 = 0.75 and 640, 360 becomes 480, 270.
    world.Frames(6);
    EXPECT_EQ(input.GetScreen().width, 960) << "the window keeps its size";
    // The insets of 40 from the screen line are dropped too, as the window decides the whole
    // screen.
    EXPECT_EQ(input.GetScreen().insets, vec4(0));
    ASSERT_TRUE(input.GetTouches().Find(0));
    EXPECT_EQ(input.GetTouches().Find(0)->position, vec2(480, 270)) << "of the script's 1280 x 720";
}

}  // namespace
}  // namespace ovelka::input::test
