/*
 * Records every hook a behaviour receives in one global list and compares that list with the
 * expected order after each action. The tests add probes, step the clock by hand and take the
 * list, which also empties it, so each comparison covers only what happened since the last. Some
 * hooks run inside the call that causes them, such as those of SetActive and SetEnabled, while
 * others wait for the next frame. The closing test stands apart and checks which engine's log is
 * current.
 */
#include <gtest/gtest.h>

#include "platform/core/TypeBuilder.h"
#include "support/World.h"

using namespace ovelka;

namespace {

// Outlives each test, so the fixture's constructor clears it; otherwise one test's calls would
// show up in the next.
std::vector<std::string> gCalls;

// Counts the notifications it receives, named "<label>.<hook>".
struct Probe : Behaviour {
    std::string label = "p";
    void Note(const char* hook) { gCalls.push_back(label + "." + hook); }
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void FixedUpdate() override { Note("FixedUpdate"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
};

// Lower orders run first, and a plain Probe, which sets none, falls between -100 and 100.
struct Early : Probe {
    static void Reflect(TypeBuilder<Early>& t) { t.ExecutionOrder(-100); }
};
struct Late : Probe {
    static void Reflect(TypeBuilder<Late>& t) { t.ExecutionOrder(100); }
};

// A behaviour that only has a Start: the frame must not call anything else on it.
struct StartOnly : Behaviour {
    void Start() override { gCalls.push_back("StartOnly.Start"); }
};

class Lifecycle : public ::testing::Test {
protected:
    test::World world{{.services = app::service::None}};
    Lifecycle() {
        gCalls.clear();
        TypeRegistry::Get().Register<Early>("LifecycleEarly");
        TypeRegistry::Get().Register<Late>("LifecycleLate");
    }
    template <class T = Probe>
    T& Add(GameObject& go, std::string label) {
        // On an active object Awake and OnEnable run inside AddComponent, before the label is set,
        // and are noted under the default "p". Tests with other labels therefore drop those first
        // entries with Take().
        T* p = go.AddComponent<T>();
        p->label = std::move(label);
        return *p;
    }
    // Leaves an empty list behind, so hooks already compared cannot appear in the next comparison.
    std::vector<std::string> Take() { return std::exchange(gCalls, {}); }
    // Short frames: no fixed step falls due in these tests unless they ask for one.
    void Step(double dt = 0.001) { world.Step(dt); }
};

using Calls = std::vector<std::string>;

TEST_F(Lifecycle, HooksRunInFrameOrder) {
    auto& go = world.scene().CreateObject("A");
    Add(go, "p");
    EXPECT_EQ(Take(), (Calls{"p.Awake", "p.OnEnable"}));
    Step(0.02);  // a fixed step is due, but first frames come after the fixed steps
    EXPECT_EQ(Take(), (Calls{"p.Start", "p.Update", "p.LateUpdate"}));
    Step(0.02);
    Step(0.01);  // no fixed step due
    EXPECT_EQ(Take(), (Calls{"p.FixedUpdate", "p.Update", "p.LateUpdate", "p.Update", "p.LateUpdate"}));
    world.scene().Destroy(&go);
    // The clock goes from 0.05 to 0.055 s, short of the fixed step due at 0.06, so no FixedUpdate
    // appears. The object still gets its full last frame before OnDisable and OnDestroy.
    Step(0.005);
    EXPECT_EQ(Take(), (Calls{"p.Update", "p.LateUpdate", "p.OnDisable", "p.OnDestroy"}));
    EXPECT_EQ(world.scene().Objects().size(), 0u);
}

TEST_F(Lifecycle, FirstFramesFollowExecutionOrderAcrossTypes) {
    auto& go = world.scene().CreateObject("A");
    // Added in the reverse of the expected order, so the result cannot come from the order of
    // adding. Every Start comes before the first Update, across types as well.
    Add<Late>(go, "late");
    Add(go, "plain");
    Add<Early>(go, "early");
    Take();
    Step(0.01);
    EXPECT_EQ(Take(), (Calls{"early.Start", "plain.Start", "late.Start", "early.Update", "plain.Update",
                             "late.Update", "early.LateUpdate", "plain.LateUpdate", "late.LateUpdate"}));
}

TEST_F(Lifecycle, DeactivationDisablesTheSubtreeAndReactivationEnablesWithoutASecondAwake) {
    auto& parent = world.scene().CreateObject("Parent");
    auto& child = world.scene().CreateObject("Child", &parent.transform());
    Add(parent, "parent");
    Add(child, "child");
    Step();
    Take();
    // The hooks run within the call, parent before child, and do so in the same order on the way
    // back. The child's own flag is untouched, which is why it returns with the parent.
    parent.SetActive(false);
    EXPECT_FALSE(child.ActiveInHierarchy());
    EXPECT_TRUE(child.ActiveSelf());
    EXPECT_EQ(Take(), (Calls{"parent.OnDisable", "child.OnDisable"}));
    Step();
    EXPECT_TRUE(Take().empty()) << "an inactive subtree gets no every-frame hooks";
    parent.SetActive(true);
    EXPECT_EQ(Take(), (Calls{"parent.OnEnable", "child.OnEnable"}));
    Step();
    EXPECT_EQ(Take(), (Calls{"parent.Update", "child.Update", "parent.LateUpdate", "child.LateUpdate"}));
}

TEST_F(Lifecycle, ObjectCreatedInactiveWakesOnFirstActivation) {
    auto& go = world.scene().CreateObject("A");
    go.SetActive(false);
    // Adding to an inactive object calls nothing. Awake is put off until the first activation, and
    // the rest then follows in the usual order.
    Add(go, "p");
    Step();
    EXPECT_TRUE(Take().empty());
    go.SetActive(true);
    Step();
    EXPECT_EQ(Take(), (Calls{"p.Awake", "p.OnEnable", "p.Start", "p.Update", "p.LateUpdate"}));
}

TEST_F(Lifecycle, DisabledBehaviourIsAwokenButNotStartedUntilEnabled) {
    auto& go = world.scene().CreateObject("A");
    // The object is made inactive first so that the behaviour can be disabled before it wakes; on
    // an active object OnEnable would already have run while it was being added.
    go.SetActive(false);
    Probe& p = Add(go, "p");
    p.SetEnabled(false);
    go.SetActive(true);
    Step();
    EXPECT_EQ(Take(), (Calls{"p.Awake"}));
    p.SetEnabled(true);
    Step();
    EXPECT_EQ(Take(), (Calls{"p.OnEnable", "p.Start", "p.Update", "p.LateUpdate"}));
    p.SetEnabled(false);
    EXPECT_EQ(Take(), (Calls{"p.OnDisable"}));
}

TEST_F(Lifecycle, OnlyOverriddenFrameHooksAreCalled) {
    auto& go = world.scene().CreateObject("A");
    go.AddComponent<StartOnly>();
    Step();
    Step();
    EXPECT_EQ(Take(), (Calls{"StartOnly.Start"}));
}

TEST_F(Lifecycle, DelayedDestructionWaitsForGameTime) {
    auto& go = world.scene().CreateObject("A");
    Ref<GameObject> ref = &go;
    world.scene().Destroy(&go, 0.5f);
    // 0.45 s is short of the delay of 0.5 s; the further 0.1 s makes 0.55 s and passes it.
    world.Seconds(0.45);
    EXPECT_TRUE(ref);
    world.Seconds(0.1);
    EXPECT_FALSE(ref);
}

TEST_F(Lifecycle, DestroyingAComponentLeavesItsObject) {
    auto& go = world.scene().CreateObject("A");
    Probe& p = Add(go, "p");
    Ref<Probe> ref = &p;
    Step();
    Take();
    // Here the component is passed, not its object. It gets the same last frame and closing hooks
    // as when an object is destroyed, but the object stays in the scene.
    world.scene().Destroy(&p);
    Step();
    EXPECT_EQ(Take(), (Calls{"p.Update", "p.LateUpdate", "p.OnDisable", "p.OnDestroy"}));
    EXPECT_FALSE(ref);
    EXPECT_EQ(go.GetComponent<Probe>(), nullptr);
    EXPECT_EQ(world.scene().Objects().size(), 1u);
}

}  // namespace

// Making an engine puts its log in front, and destroying it brings back that of the engine still
// alive. The inner braces end the second engine's life before the first, and with none left the
// result is null.
TEST(Engine, CurrentLogIsThatOfTheLiveEngineMadeLast) {
    ManualClock clock;
    EngineOptions options;
    options.settingsDir = ::testing::TempDir() + "ovelka-core-settings";
    auto first = std::make_unique<Engine>(clock, options);
    EXPECT_EQ(Engine::CurrentLog(), &first->log());
    {
        Engine second(clock, options);
        EXPECT_EQ(Engine::CurrentLog(), &second.log());
    }
    EXPECT_EQ(Engine::CurrentLog(), &first->log());
    first.reset();
    EXPECT_EQ(Engine::CurrentLog(), nullptr);
}
