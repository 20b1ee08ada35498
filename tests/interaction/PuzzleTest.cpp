// The puzzles: placing spots, the magic circle, the stone wheels with their secret door, the bookshelf, the planks.
#include "InteractionFixture.h"

#include "interaction/MagicCircle.h"
#include "interaction/PlaceableSpot.h"
#include "interaction/SecretDoor.h"
#include "interaction/WheelPuzzle.h"
#include "interaction/WoodenPlanks.h"

namespace ovelka::test {
namespace {

// Rests on the floor like any loose object: y 0.1 is half of its 0.2 m height. Type selects the
// component, so the same box can be a book, a crowbar or a plain item.
std::string Item(const std::string& name, float x, const std::string& type = "PickupItem") {
    return Box(name, {x, 0.1f, 1.5f}, vec3(0.2f),
               R"(, {"type": "Rigidbody"}, {"type": ")" + type + R"(", "_isInteractable": true, "_isPickable": true})");
}

class PuzzleTest : public InteractionTest {
public:
    // What a use does depends on the target: it picks up an item, offers the carried one to a
    // placing spot, or tries the carried tool on the planks.
    void Use(const char* name) {
        LookAt(Object(name).transform().Position());
        Frame();
        Interact();
    }
};

// A lectern 1.5 m ahead that takes the book, lays it at its top and calls the book and a shelf.
std::string Lectern() {
    // Top is an object of its own, not a child of the lectern, so the tests can tell where the
    // item is laid from what it is attached to. The two entries of _onItemPlaced are called on
    // placing. The shelf's _movePosition is an offset: from x 3 it ends at 3 + 1 = 4.
    return Box("Lectern", {0, 1.4f, 1.5f}, vec3(0.5f), R"(, {"type": "PlaceableSpot", "_isInteractable": true,
        "_placeSpot": {"ref": "Top"}, "_placeRotation": [0, 45, 0], "_placeableItem": {"ref": "Book"},
        "_onItemPlaced": [{"target": "Book", "component": "Book", "method": "OnPlace"},
                          {"target": "Shelf", "component": "MoveBookshelf", "method": "Move"}]})") +
           R"(, {"name": "Top", "position": [0, 1.7, 1.5]}, {"name": "Shelf", "position": [3, 0, 3],
                 "components": [{"type": "MoveBookshelf", "_movePosition": [1, 0, 0]}]})" +
           Item("Book", -0.5f, "Book") + Item("Bottle", 0.5f);
}

TEST_F(PuzzleTest, APlacingSpotTakesItsItemOnceAndEmptiesTheHand) {
    Load(Lectern());
    Use("Book");
    Use("Lectern");
    Transform& book = Object("Book").transform();
    // The parent is the lectern, while the position is Top's and the rotation comes from
    // _placeRotation.
    EXPECT_EQ(book.Parent(), &Object("Lectern").transform());
    EXPECT_NEAR(glm::distance(book.Position(), vec3(0, 1.7f, 1.5f)), 0, 1e-4f);
    EXPECT_NEAR(glm::angle(book.Rotation() * glm::inverse(FromEuler({0, 45, 0}))), 0, 1e-4f);
    EXPECT_EQ(Count("placed"), 1);
    EXPECT_EQ(Hand().PickedItem(), nullptr);
    EXPECT_FALSE(Get<PlaceableSpot>("Lectern").IsInteractable());
    EXPECT_FALSE(Get<Book>("Book").IsInteractable());
    EXPECT_EQ(int(Get<Rigidbody>("Book").Constraints()), 0);
    EXPECT_TRUE(Get<Rigidbody>("Book").IsKinematic()) << "it stays where it was put";

    // These calls bypass the controller and its look check, so the components themselves must do
    // the refusing.
    Get<PlaceableSpot>("Lectern").OnInteract();  // a second time: nothing
    Get<Book>("Book").OnInteract();              // and the placed book refuses to be taken
    Frame();
    EXPECT_EQ(Count("placed"), 1);
    EXPECT_EQ(book.Parent(), &Object("Lectern").transform());
    EXPECT_EQ(Hand().PickedItem(), nullptr);

    Seconds(0.3);  // 0.35 s since the placing
    EXPECT_NEAR(Object("Shelf").transform().Position().x, 3, 1e-4f) << "the shelf waits 0.4 s";
    // About 3.5 s after the placing, enough for the 0.4 s wait and the whole move.
    Seconds(3.2);
    EXPECT_NEAR(Object("Shelf").transform().Position().x, 4, 1e-4f);
}

TEST_F(PuzzleTest, APlacingSpotIgnoresOtherItemsAndEmptyHands) {
    Load(Lectern());
    // First with empty hands, then with the wrong item. Neither may use up the spot, which has to
    // stay ready for the book.
    Use("Lectern");
    Use("Bottle");
    Use("Lectern");
    EXPECT_EQ(Hand().PickedItem(), &Get<PickupItem>("Bottle"));
    EXPECT_EQ(Count("placed"), 0);
    EXPECT_TRUE(Get<PlaceableSpot>("Lectern").IsInteractable());
}

TEST_F(InteractionTest, TheMagicCirclePerformsFromTheFifthPlacementOn) {
    Load(R"(, {"name": "Circle", "components": [{"type": "MagicCircle"}]})");
    int performed = 0;
    MagicCircle::MagicPerformed.Add(&Object("Circle"), [&performed] { ++performed; });
    auto& circle = Get<MagicCircle>("Circle");
    // Indexed by placed - 1. The sixth entry is 2 because the event is raised again for a
    // placement beyond the fifth: the count neither starts over nor stops at the first success.
    const int expected[] = {0, 0, 0, 0, 1, 2};
    for (int placed = 1; placed <= 6; ++placed) {
        // Called directly, so no placing spot or item is needed; the circle does nothing but count
        // calls.
        circle.ItemPlaced();
        EXPECT_EQ(performed, expected[placed - 1]) << placed << " placed";
    }
}

// A wheel 1.5 m ahead; n, its starting step, comes from the seeded random source.
std::string Wheel(const std::string& name, float x, const std::string& fields = "") {
    // Thin in x and 0.6 m across in y and z, because the wheel turns about its x axis. Extra
    // fields must start with a comma.
    return Box(name, {x, 1.68f, 1.5f}, vec3(0.1f, 0.6f, 0.6f),
               R"(, {"type": "WheelPuzzlePiece", "_isInteractable": true)" + fields + "}");
}

class WheelTest : public PuzzleTest {
public:
    // Waits 1.1 s because a wheel that is still turning refuses the next press; with a shorter
    // wait, repeated calls would lose steps.
    void Turn(const char* wheel) {
        Get<WheelPuzzlePiece>(wheel).OnInteract();
        Seconds(1.1);
    }
    int aligned = 0;
    void CountAlignments() { WheelPuzzlePiece::WheelAligned.Add(&Object("Input"), [this] { ++aligned; }); }
};

TEST_F(WheelTest, ATurnUnderWayRefusesTheNextPress) {
    Load(Wheel("Wheel", 0));
    auto& wheel = Get<WheelPuzzlePiece>("Wheel");
    // The start is random, so the checks are relative to it. It is a multiple of 45, which a float
    // holds exactly, and that allows the plain equality below.
    const float start = wheel.TargetRotationX();
    EXPECT_NEAR(glm::angle(Object("Wheel").transform().Rotation() * glm::inverse(FromEuler({start, 0, 0}))), 0, 1e-4f);
    wheel.OnInteract();
    Seconds(0.5);
    wheel.OnInteract();
    Seconds(0.6);
    // One step and not two: the press at 0.5 s was dropped, not queued until the turn was over.
    EXPECT_EQ(wheel.TargetRotationX(), start + 45);
    EXPECT_EQ(EffectNames(), std::vector<std::string>{"RockDragShort"});
    EXPECT_NEAR(glm::angle(Object("Wheel").transform().Rotation() * glm::inverse(FromEuler({start + 45, 0, 0}))), 0,
                1e-4f);
}

TEST(Wheel, ReachesItsAlignedAngleByItsDirectionAndLocksOnTheNextInteraction) {
    struct Case {
        const char* name;
        std::string fields;
        bool aligns;
    };
    for (const Case& c : {Case{"clockwise", "", true}, Case{"counter-clockwise", R"(, "_direction": -1)", true},
                          Case{"a step that misses 360", R"(, "_rotationPerInteraction": 50)", false},
                          Case{"direction 0", R"(, "_direction": 0)", false}}) {
        SCOPED_TRACE(c.name);
        struct W : WheelTest {
            void TestBody() override {}
        } w;
        w.Load(Wheel("Wheel", 0, c.fields));
        w.CountAlignments();
        auto& wheel = w.Get<WheelPuzzlePiece>("Wheel");
        // Read back from the case's own text: "50" occurs just in the case that changes the step.
        // A new case containing "50" or "-1" elsewhere would be misread here and below.
        const float step = c.fields.find("50") != std::string::npos ? 50.0f : 45.0f;
        // The starting step lies between 1 and 7, so a wheel never starts out aligned and at least
        // one turn is needed.
        const int n = int(wheel.TargetRotationX() / step);
        ASSERT_GE(n, 1);
        ASSERT_LE(n, 7);
        // Upwards the wheel needs the steps left to 360, downwards the steps back to 0. With n = 3
        // and a step of 45 it starts at 135: five turns up give 360, three turns down give 0. With
        // a step of 50, eight steps give 400, and the wheel goes from 350 past 360 without meeting
        // it.
        const int turns = c.fields.find("-1") != std::string::npos ? n : 8 - n;
        for (int i = 0; i < turns; ++i) w.Turn("Wheel");
        EXPECT_EQ(w.aligned, c.aligns ? 1 : 0);
        // An accepted press makes its sound even with direction 0, where the wheel does not move.
        EXPECT_EQ(w.EffectNames().size(), size_t(turns));
        if (c.aligns) {
            EXPECT_NEAR(glm::angle(w.Object("Wheel").transform().Rotation()), 0, 1e-3f) << "the aligned pose";
            w.Turn("Wheel");  // locks it: no sound, no movement
            EXPECT_FALSE(wheel.IsInteractable());
            w.Turn("Wheel");
            EXPECT_EQ(w.EffectNames().size(), size_t(turns));
            EXPECT_NEAR(glm::angle(w.Object("Wheel").transform().Rotation()), 0, 1e-3f);
        } else if (c.fields.find("_direction\": 0") != std::string::npos) {
            EXPECT_EQ(wheel.TargetRotationX(), step * float(n)) << "it never moves";
        }
    }
}

TEST_F(WheelTest, ThreeAlignedWheelsOpenTheSecretDoorAfterItsDelay) {
    Load(Wheel("A", -0.8f, R"(, "_direction": -1)") + Wheel("B", 0, R"(, "_direction": -1)") +
         Wheel("C", 0.8f, R"(, "_direction": -1)") +
         R"(, {"name": "Puzzle", "components": [{"type": "WheelPuzzle"}]},
            {"name": "Slab", "position": [0, 1, 5], "components": [{"type": "SecretDoor", "_movePosition": [0, 0, 2]}]})");
    for (const char* name : {"A", "B", "C"}) {
        // Direction -1 counts down in steps of 45 and so meets 0 exactly, for example 90, 45, 0.
        // With a step that misses 0 this loop would not end.
        auto& wheel = Get<WheelPuzzlePiece>(name);
        while (wheel.TargetRotationX() != 0) Turn(name);
    }
    EXPECT_EQ(Get<WheelPuzzle>("Puzzle").WheelsAligned(), 3);
    // The last turn aligned the third wheel; the rock drag followed it 0.4 s later, at the door.
    const size_t before = Effects().size();
    // The last sound is the door's and the one before it the third wheel's. Both are already there
    // because Turn waits 1.1 s, longer than the door's delay.
    EXPECT_EQ(Effects()[before - 1].effect, "RockDrag");
    const double dragAt = Effects()[before - 1].gameTime, lastTurnAt = Effects()[before - 2].gameTime;
    // Measured from the sound at the start of the last turn, so the alignment is announced when
    // the turn begins, not when it ends. The tolerance is one frame at 60 per second, as a delay
    // can end only on a frame.
    EXPECT_NEAR(dragAt - lastTurnAt, 0.4, 1.0 / 60 + 1e-6);
    EXPECT_NEAR(glm::distance(Effects()[before - 1].at, vec3(0, 1, 5)), 0, 1e-3f);
    // Turn has already used 1.1 s, so this makes 4.6 s since the last press, past the 0.4 s delay
    // and the 4 s move.
    Seconds(3.5);
    EXPECT_NEAR(Object("Slab").transform().Position().z, 7, 1e-3f);
}

TEST_F(WheelTest, TheSecretDoorMovesFourSecondsFromZeroPointFourAfterTheLastAlignment) {
    Load(R"(, {"name": "Puzzle", "components": [{"type": "WheelPuzzle", "_totalWheels": 1}]},
            {"name": "Slab", "position": [0, 1, 5], "components": [{"type": "SecretDoor", "_movePosition": [0, 0, 2]}]})" +
         Wheel("A", 0));  // a wheel, so that the puzzle has one
    // Raises the event by hand, and with _totalWheels at 1 that is enough. The wheel itself does
    // not turn, so it adds no sound to the list checked below.
    WheelPuzzlePiece::WheelAligned.Raise();
    Seconds(0.38);
    EXPECT_TRUE(Effects().empty());
    EXPECT_NEAR(Object("Slab").transform().Position().z, 5, 1e-4f);
    Seconds(0.05);
    EXPECT_EQ(EffectNames(), std::vector<std::string>{"RockDrag"});
    // Now 2.43 s after the event, about halfway through a move lasting from 0.4 to 4.4 s. The wide
    // limits accept a slab that speeds up and slows down as well as one at constant speed.
    Seconds(2);
    const float mid = Object("Slab").transform().Position().z;
    EXPECT_GT(mid, 5.2f);
    EXPECT_LT(mid, 6.8f);
    // 4.48 s in total, just past the end of the move.
    Seconds(2.05);
    EXPECT_NEAR(Object("Slab").transform().Position().z, 7, 1e-4f);
}

TEST(Planks, VanishOnlyWithTheCrowbarInTheHand) {
    struct Case {
        const char* name;
        const char* held;  // "" for empty hands
        bool vanish;
    };
    for (const Case& c : {Case{"crowbar", "Crowbar", true}, Case{"another item", "Bottle", false},
                          Case{"empty hands", "", false}}) {
        SCOPED_TRACE(c.name);
        struct W : PuzzleTest {
            void TestBody() override {}
        } w;
        w.Load(Item("Crowbar", -0.5f, "Crowbar") + Item("Bottle", 0.5f) +
               Box("Planks", {0, 1.68f, 1.5f}, vec3(1, 0.2f, 0.05f),
                   R"(, {"type": "WoodenPlanks", "_isInteractable": true})"));
        // Taken before the use, so the object can still be asked about after it has been switched
        // off.
        GameObject& planks = w.Object("Planks");
        // The first character of "" is the terminating zero, so with empty hands this step is
        // skipped.
        if (*c.held) w.Use(c.held);
        w.Use("Planks");
        EXPECT_EQ(!planks.ActiveSelf(), c.vanish);
        if (*c.held) {
            EXPECT_NE(w.Hand().PickedItem(), nullptr) << "the tool stays in the hand";
        }
    }
}

}  // namespace
}  // namespace ovelka::test
