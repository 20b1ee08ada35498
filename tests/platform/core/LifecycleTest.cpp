#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/TypeBuilder.h"

using namespace ovelka;

namespace {
std::vector<std::string>* gCalls = nullptr;

struct Probe : Behaviour {
    std::string label = "p";
    void Note(const char* hook) { gCalls->push_back(label + "." + hook); }
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void FixedUpdate() override { Note("FixedUpdate"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
};
}  // namespace

TEST(Lifecycle, HooksRunInFrameOrder) {
    std::vector<std::string> calls;
    gCalls = &calls;
    ManualClock clock;
    Engine engine(clock, {.settingsDir = testing::TempDir()});
    auto& go = engine.scene().CreateObject("A");
    go.AddComponent<Probe>();
    EXPECT_EQ(calls, (std::vector<std::string>{"p.Awake", "p.OnEnable"}));
    calls.clear();
    clock.Advance(0.02);
    engine.Frame();
    engine.Frame();
    clock.Advance(0.02);
    engine.Frame();
    EXPECT_EQ(calls, (std::vector<std::string>{"p.Start", "p.Update", "p.LateUpdate", "p.Update", "p.LateUpdate",
                                               "p.FixedUpdate", "p.Update", "p.LateUpdate"}));
    calls.clear();
    engine.scene().Destroy(&go);
    engine.Frame();
    EXPECT_EQ(calls, (std::vector<std::string>{"p.Update", "p.LateUpdate", "p.OnDisable", "p.OnDestroy"}));
}
