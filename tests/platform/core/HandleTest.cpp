/*
 * Checks that a Ref follows the life of what it points at: it resolves while the target lives and
 * compares equal to null once the target is gone. Destruction and scene loads take effect during a
 * frame, so the tests run world.Frames() between the request and the check. Further tests cover
 * how references are carried over when an object tree is copied, and which objects the scene's
 * searches find.
 */
#include <gtest/gtest.h>

#include "platform/core/TypeBuilder.h"
#include "support/World.h"

using namespace ovelka;

namespace {

// Holds a reference to an object, a reference to a component and a plain value, so that one copy
// shows how each kind is treated.
struct Target : Behaviour {
    Ref<GameObject> other;
    Ref<Target> peer;
    float speed = 1;
    static void Reflect(TypeBuilder<Target>& t) {
        t.Field("other", &Target::other).Field("peer", &Target::peer).Field("speed", &Target::speed);
    }
};

class Handles : public ::testing::Test {
protected:
    test::World world{{.services = app::service::None}};
    Handles() { TypeRegistry::Get().Register<Target>("HandleTarget"); }
};

TEST_F(Handles, DestroyedObjectAndItsComponentsCompareEqualToNone) {
    auto& go = world.scene().CreateObject("A");
    auto& child = world.scene().CreateObject("B", &go.transform());
    Ref<GameObject> object = &go;
    Ref<Target> component = go.AddComponent<Target>();
    Ref<GameObject> childRef = &child;
    Ref<Transform> transform = &go.transform();
    // Only the parent is named here. Its component, its transform and the child must go with it,
    // which the four handles check.
    world.scene().Destroy(&go);
    EXPECT_TRUE(object) << "destruction waits for the end of the frame";
    world.Frames();
    EXPECT_TRUE(object == nullptr);
    EXPECT_TRUE(component == nullptr);
    EXPECT_TRUE(childRef == nullptr);
    EXPECT_TRUE(transform == nullptr);
    EXPECT_EQ(object.Get(), nullptr);
}

TEST_F(Handles, ASlotReusedByANewObjectDoesNotReviveAnOldHandle) {
    Ref<GameObject> old = &world.scene().CreateObject("Old");
    world.scene().Destroy(old.Get());
    world.Frames();
    // Several new objects give the freed slot a chance to be taken again. A handle that remembered
    // only the slot would then resolve to a stranger.
    for (int i = 0; i < 8; ++i) world.scene().CreateObject("New" + std::to_string(i));
    EXPECT_FALSE(old);
}

TEST_F(Handles, InterfaceHandlesResolveThroughTheObject) {
    struct Face {
        virtual ~Face() = default;
    };
    struct Impl : Behaviour, Face {};
    auto& go = world.scene().CreateObject("A");
    Impl* impl = go.AddComponent<Impl>();
    // Face is unrelated to Behaviour and is a separate base within Impl, so its address differs
    // from that of the Behaviour part. The handle must give back the Face part it was made from.
    Ref<Face> face = static_cast<Face*>(impl);
    EXPECT_EQ(face.Get(), static_cast<Face*>(impl));
    world.scene().Destroy(&go);
    world.Frames();
    EXPECT_FALSE(face);
}

TEST_F(Handles, InstantiateCopiesFieldsAndPointsInnerReferencesAtTheCopies) {
    auto& outside = world.scene().CreateObject("Outside");
    auto& root = world.scene().CreateObject("Root");
    root.SetTag("Plank");
    auto& child = world.scene().CreateObject("Child", &root.transform());
    child.transform().SetLocalPosition({0, 1, 0});
    auto* a = root.AddComponent<Target>();
    auto* b = child.AddComponent<Target>();
    // The references cover three directions: down the tree to a component, out of the tree, and
    // from the child back up to the root.
    a->peer = b;
    a->other = &outside;
    a->speed = 7;
    b->other = &root;

    // The position given is for the root. The child keeps its local (0, 1, 0) and so ends up at
    // (5, 1, 0).
    GameObject& copy = world.scene().Instantiate(root, vec3(5, 0, 0), Identity());
    EXPECT_EQ(copy.Name(), "Root(Clone)");
    EXPECT_EQ(copy.Tag(), "Plank");
    EXPECT_EQ(copy.transform().Position(), vec3(5, 0, 0));
    ASSERT_EQ(copy.transform().ChildCount(), 1u);
    GameObject& copyChild = copy.transform().GetChild(0).gameObject();
    EXPECT_EQ(copyChild.transform().Position(), vec3(5, 1, 0));
    auto* ca = copy.GetComponent<Target>();
    auto* cb = copyChild.GetComponent<Target>();
    // The lines below dereference both, so a missing copy must stop the test here.
    ASSERT_TRUE(ca && cb);
    EXPECT_EQ(ca->speed, 7);
    EXPECT_TRUE(ca->peer == cb) << "a reference inside the copied tree points at the copy";
    EXPECT_TRUE(cb->other == &copy);
    EXPECT_TRUE(ca->other == &outside) << "a reference outside the tree is kept";
}

TEST_F(Handles, SurvivorsKeepTheirObjectsAcrossALoad) {
    const std::string dir = ::testing::TempDir();
    const std::string path = dir + "/handles-scene.json";
    FILE* f = std::fopen(path.c_str(), "w");
    std::fputs(R"({"objects": [{"name": "Fresh"}]})", f);
    std::fclose(f);
    Ref<GameObject> keeper = &world.scene().CreateObject("Keeper");
    world.scene().DontDestroyOnLoad(*keeper);
    Ref<GameObject> goner = &world.scene().CreateObject("Goner");
    // The load is only requested here. At the switch the keeper is carried over by its
    // DontDestroyOnLoad mark, while the other object goes with the old scene.
    world.engine().scenes().LoadSceneFile(path);
    EXPECT_TRUE(goner) << "a load takes effect at the next scene switch";
    world.Frames();
    EXPECT_TRUE(keeper);
    EXPECT_FALSE(goner);
    EXPECT_NE(world.scene().Find("Fresh"), nullptr);
    // The JSON gives the scene no name; it comes from the file name without directory and
    // extension.
    EXPECT_EQ(world.scene().Name(), "handles-scene");
}

TEST_F(Handles, SearchesSeeActiveObjectsOnly) {
    auto& cam = world.scene().CreateObject("Camera");
    cam.SetTag("MainCamera");
    auto& hidden = world.scene().CreateObject("Hidden");
    hidden.AddComponent<Target>();
    hidden.SetActive(false);
    EXPECT_EQ(world.scene().MainCamera(), &cam);
    // The hidden object's Target is the only one so far, so null proves that it was passed over.
    // Passing true, as in the next line, includes inactive objects.
    EXPECT_EQ(world.scene().FindObjectOfType<Target>(), nullptr);
    EXPECT_NE(world.scene().FindObjectOfType<Target>(true), nullptr);
    cam.SetActive(false);
    EXPECT_EQ(world.scene().MainCamera(), nullptr);
    auto& parent = world.scene().CreateObject("Parent");
    auto& kid = world.scene().CreateObject("Kid", &parent.transform());
    auto* t = kid.AddComponent<Target>();
    // The parent has no Target of its own, so the search has to go down to the child. The search
    // upwards begins at the object itself and finds the same one.
    EXPECT_EQ(parent.GetComponentInChildren<Target>(), t);
    EXPECT_EQ(kid.GetComponentInParent<Target>(), t);
    EXPECT_EQ(world.scene().Find("Parent/Kid"), &kid);
}

}  // namespace
