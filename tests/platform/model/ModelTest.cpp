/*
 * Builds small glTF models in memory, places them through the Model component and checks the
 * objects, materials, colliders, skinning and animation that result. Make turns builder output
 * into model data and SetModel creates child objects from its nodes. An Animator then moves those
 * objects, and the mesh renderer reads its joint matrices back from them, so a wrong transform
 * shows up in both the hierarchy and the skinned vertices. Two tests load scene text that names
 * model files by asset path.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/anim/Animator.h"
#include "platform/gltf/GltfReader.h"
#include "platform/gltf/Skinning.h"
#include "platform/model/Model.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshRenderer.h"
#include "../gltf/GlbBuilder.h"
#include "support/World.h"

namespace ovelka::model {
namespace {

using gltf::test::Glb;

// Writes the built model out as GLB bytes and reads them back, so the reader is part of what is
// tested. The check is an EXPECT because ASSERT cannot be used in a function that returns a value;
// a failed read marks the test and returns null.
std::shared_ptr<const gltf::ModelData> Make(const Glb& g) {
    const auto bytes = g.Bytes();
    auto [model, error] = gltf::ReadGlb(bytes.data(), bytes.size(), "models/Test.glb");
    EXPECT_TRUE(model) << error;
    return model;
}

struct ModelWorld : ::testing::Test {
    test::World world;  // the app's services: the model library, physics, animation

    // Creates a new object on each call, always named Figure, so tests find nodes through the
    // returned model's transform and not by the object's name.
    Model& Place(const Glb& g, vec3 at = vec3(0)) {
        GameObject& o = world.scene().CreateObject("Figure");
        o.transform().SetPosition(at);
        Model* m = o.AddComponent<Model>();
        m->SetModel(Make(g));
        return *m;
    }
    void Run(double seconds, double step) {
        // The small margin stops rounding in the repeated addition from causing one step too many.
        // A duration that is not a multiple of step is overrun by part of a step, and step must be
        // above 0 for the loop to end.
        for (double t = 0; t < seconds - 1e-9; t += step) world.Step(step);
    }
};

TEST_F(ModelWorld, NodesBecomeChildObjectsWithTheirTransformsAndMaterials) {
    Glb g = gltf::test::Triangle();
    // Panel stands 1, 2, 3 from the model's origin, turned so that its +Z faces the file's +X, at half size.
    const float s = std::sqrt(0.5f);
    g.json["nodes"][0]["translation"] = {1, 2, 3};
    // glTF stores quaternions as x, y, z, w, so this is a turn of 90 degrees about Y, which takes
    // +Z to +X.
    g.json["nodes"][0]["rotation"] = {0, s, 0, s};
    g.json["nodes"][0]["scale"] = {0.5, 0.5, 0.5};
    // With the model at x = 10, the node's file x of 1 is mirrored and lands at 10 - 1 = 9, while
    // y and z are kept.
    Model& model = Place(g, vec3(10, 0, 0));
    Transform* panel = model.transform().Find("Panel");
    ASSERT_TRUE(panel);
    // The file's +X is the engine's -X (left-handed).
    EXPECT_NEAR(glm::distance(panel->Position(), vec3(9, 2, 3)), 0, 1e-5);
    EXPECT_NEAR(glm::distance(panel->Forward(), vec3(-1, 0, 0)), 0, 1e-5);
    EXPECT_EQ(panel->LocalScale(), vec3(0.5f));

    auto* r = panel->gameObject().GetComponent<render::MeshRenderer>();
    ASSERT_TRUE(r);
    EXPECT_EQ(r->Part().mesh, 0);
    const render::Material& m = r->Material();
    // The file's linear colour becomes the material's display colour.
    EXPECT_NEAR(m.color.r, std::pow(0.5f, 1 / 2.2f), 1e-5);
    EXPECT_NEAR(m.color.g, std::pow(0.25f, 1 / 2.2f), 1e-5);
    // These three are factors and not colours, so they pass through unchanged. Emission is a
    // colour and is converted like the base colour.
    EXPECT_FLOAT_EQ(m.roughness, 0.3f);
    EXPECT_FLOAT_EQ(m.metalness, 0.7f);
    EXPECT_FLOAT_EQ(m.alphaCutoff, 0.4f);
    EXPECT_NEAR(m.emission.r, std::pow(0.2f, 1 / 2.2f), 1e-5);
}

TEST_F(ModelWorld, NamedNodesBecomeCollidersAndAreNotDrawn) {
    Glb g = gltf::test::Triangle();
    // The numbered suffix must not stop the name from being recognised as a collider's.
    g.json["nodes"].push_back({{"name", "ColliderBox.001"}, {"mesh", 0}});
    // A node is placed only if the scene lists it; the pushed node has index 1, after Panel.
    g.json["scenes"][0]["nodes"].push_back(1);
    Model& model = Place(g);
    GameObject& box = model.transform().Find("ColliderBox.001")->gameObject();
    EXPECT_FALSE(box.GetComponent<render::MeshRenderer>());
    auto* c = box.GetComponent<BoxCollider>();
    ASSERT_TRUE(c);
    EXPECT_NEAR(c->Size().x, 1, 1e-6);
    EXPECT_NEAR(c->Size().y, 1, 1e-6);
    // The mesh spans 0 to 1 along the file's x, which mirrors to -1 to 0, so the centre is at
    // -0.5.
    EXPECT_NEAR(c->Center().x, -0.5f, 1e-6);}

TEST_F(ModelWorld, ASceneMayLeaveTheColliderNodesOut) {
    for (const bool colliders : {true, false}) {
        SCOPED_TRACE(colliders);
        // A world of its own for each pass, so the Wardrobe found is the one just loaded with this
        // setting.
        test::World w;
        ASSERT_TRUE(w.Load(R"({"name": "Wardrobe", "components": [{"type": "Model", "model": "models/Wardrobe.glb",
                               "colliders": )" + std::string(colliders ? "true" : "false") + "}]}"));
        Transform* node = w.Get<Model>("Wardrobe").transform().Find("ColliderBox");
        ASSERT_TRUE(node) << "the node is placed either way";
        EXPECT_EQ(node->gameObject().GetComponent<BoxCollider>() != nullptr, colliders);
        EXPECT_TRUE(w.Get<Model>("Wardrobe").transform().Find("Body")) << "and the drawn nodes";
    }
}

TEST_F(ModelWorld, OnABodyTheColliderNodesShapeIsTheBodysOwnAndFallsWithIt) {
    Glb g = gltf::test::Triangle();
    g.json["nodes"].push_back({{"name", "ColliderBox"}, {"mesh", 0}, {"translation", {0, 1, 0}}, {"scale", {2, 2, 2}}});
    g.json["scenes"][0]["nodes"].push_back(1);
    GameObject& o = world.scene().CreateObject("Item");
    o.transform().SetPosition(vec3(0, 5, 0));
    // The body is on the object before the model is set, so SetModel finds it when it decides
    // where the collider goes.
    o.AddComponent<Rigidbody>();
    o.AddComponent<Model>()->SetModel(Make(g));
    auto* c = o.GetComponent<BoxCollider>();
    ASSERT_TRUE(c) << "the shape is on the body's object";
    EXPECT_FALSE(o.transform().Find("ColliderBox")->gameObject().GetComponent<BoxCollider>());
    // The unit mesh at scale 2 gives size 2 and moves the centre from -0.5 to -1. In y the centre
    // is the node's 1 plus 2 * 0.5, which makes 2.
    EXPECT_NEAR(c->Size().x, 2, 1e-6);
    EXPECT_NEAR(c->Center().x, -1, 1e-6) << "the node's scale";
    EXPECT_NEAR(c->Center().y, 1 + 2 * 0.5f, 1e-6) << "the node's translation";
    // The bound below asks for a drop of more than 1 from a height of 5. At 9.81 m/s² half a
    // second gives 0.5 * 9.81 * 0.25 = 1.23.
    world.Seconds(0.5);
    EXPECT_LT(o.transform().Position().y, 4.0f) << "a body with a shape falls";
    EXPECT_EQ(world.Logged(LogLevel::Warning, "does not move with"), 0u);
}

// Joint matrices of the placed strip, as the renderer makes them.
std::vector<mat4> Pose(const Model& model) {
    const gltf::ModelData& data = *model.Data();
    const auto* r = model.transform().Find("Strip")->gameObject().GetComponent<render::MeshRenderer>();
    std::vector<mat4> world(data.skins[0].joints.size());
    r->PoseJoints(r->transform().LocalToWorld(), world);
    std::vector<mat4> out(world.size());
    gltf::JointMatrices(r->transform().LocalToWorld(), world, data.skins[0].inverseBind, out);
    return out;
}

TEST_F(ModelWorld, SkinningOfATwoJointStripMatchesTheHandComputedPose) {
    // Placed away from the origin on purpose: if the placement did not cancel out, even the
    // resting vertices would be 5 off.
    Model& model = Place(gltf::test::TwoJointStrip(), vec3(5, 0, 0));
    const gltf::Primitive& strip = model.Data()->meshes[0].primitives[0];
    // At rest every vertex stays where it is.
    for (const auto& v : strip.vertices) EXPECT_NEAR(glm::distance(gltf::SkinPosition(v, Pose(model)), v.position), 0, 1e-5);

    // Tip turned 90 degrees about X: a point at (0, y, z) from Tip goes to (0, -z, y) from it.
    model.transform().Find("Root/Tip")->SetLocalRotation(glm::angleAxis(glm::radians(90.0f), axis::Right));
    const auto pose = Pose(model);
    struct Case {
        int vertex;
        vec3 expected;
    };
    // Tip sits at (0, 1, 0). Vertex 4 rests at (0, 2, -0.5), which is (0, 1, -0.5) from Tip; that
    // turns to (0, 0.5, 1) and ends at (0, 1.5, 1). Vertex 3 belongs half to each joint, so its
    // result is the average of the two positions given beside it.
    const Case cases[] = {
        {1, {0, 0, 0.5f}},       // on Root: unmoved
        {3, {0, 0.75f, 0.25f}},  // half (0, 1, 0.5) and half (0, 0.5, 0)
        {5, {0, 0.5f, 1}},       // on Tip: (0, 1, 0.5) from Tip turns to (0, -0.5, 1)
        {4, {0, 1.5f, 1}},
    };
    const gltf::Box posed = gltf::PosedBounds(strip, pose);
    for (const Case& c : cases) {
        const vec3 p = gltf::SkinPosition(strip.vertices[size_t(c.vertex)], pose);
        EXPECT_NEAR(glm::distance(p, c.expected), 0, 1e-5) << "vertex " << c.vertex;
        EXPECT_TRUE(glm::all(glm::greaterThanEqual(p, posed.min - 1e-5f)) && glm::all(glm::lessThanEqual(p, posed.max + 1e-5f)))
            << "the posed bounds hold vertex " << c.vertex;
    }
    // The listed vertices rest at z 0.5 or -0.5 and only the turn brings two of them to 1, so
    // bounds taken from the resting mesh would fail here.
    EXPECT_GT(posed.max.z, 0.99f) << "the bounds follow the pose";
}

// Each joint's world matrix as the renderer poses it is the joint transform's own, however the tip has been
// moved, moved to another parent or destroyed (then it stays in the bind pose).
TEST_F(ModelWorld, PosedJointsAreWhereTheirTransformsAre) {
    struct Case {
        const char* what;
        // A plain function pointer is enough because the lambdas capture nothing. The world is
        // passed for the case that destroys an object and must run a frame.
        void (*change)(Model&, test::World&);
    };
    const Case cases[] = {
        {"turned, scaled and moved", [](Model& m, test::World&) {
             Transform* tip = m.transform().Find("Root/Tip");
             tip->SetLocalRotation(glm::angleAxis(glm::radians(30.0f), glm::normalize(vec3(1, 2, 0))));
             tip->SetLocalScale(vec3(0.5f, 2, 1));
             tip->SetLocalPosition(vec3(0.2f, 1, -0.3f));
             // Turning the parent as well checks that Tip's matrix includes Root's and not just
             // its own local values.
             m.transform().Find("Root")->SetLocalRotation(glm::angleAxis(glm::radians(45.0f), axis::Up));
         }},
        {"moved to the scene's root", [](Model& m, test::World&) {
             m.transform().Find("Root/Tip")->SetParent(nullptr);
         }},
        {"destroyed", [](Model& m, test::World& w) {
             w.scene().Destroy(&m.transform().Find("Root/Tip")->gameObject());
             // Lets the destruction take effect before the joints are read.
             w.Frames(1);
         }},
    };
    for (const Case& c : cases) {
        // A new figure for each case, so that a changed or destroyed Tip does not carry over into
        // the next one.
        Model& m = Place(gltf::test::TwoJointStrip(), vec3(5, 0, 2));
        const auto* r = m.transform().Find("Strip")->gameObject().GetComponent<render::MeshRenderer>();
        // Has to be read before the change: once Tip is destroyed there is no transform left to
        // ask, and this is where the pose must stay.
        const mat4 restTip = r->Joints()[1]->LocalToWorld();
        c.change(m, world);
        std::vector<mat4> posed(2);
        r->PoseJoints(r->transform().LocalToWorld(), posed);
        for (size_t j = 0; j < 2; ++j) {
            const Transform* joint = r->Joints()[j].Get();
            // Only Tip is ever destroyed, so the resting matrix is used for joint 1 alone. In the
            // other cases the expected value is read after the change, and it does not matter
            // whether SetParent keeps the world position.
            const mat4 expected = joint ? joint->LocalToWorld() : restTip;
            for (int col = 0; col < 4; ++col)
                EXPECT_NEAR(glm::distance(posed[j][col], expected[col]), 0, 1e-5) << c.what << ", joint " << j;
        }
    }
}

// The strip's controller: Rest (Tip straight), then Bend from the model, faded in over 0.5 s by "Go".
const char* kStripController = R"({
  "model": "models/Test.glb",
  "triggers": ["Go"],
  "clips": {"Rest": {"tracks": [{"path": "Root/Tip", "property": "rotation", "keys": [{"time": 0, "value": [0, 0, 0]}]}]}},
  "layers": [{"name": "Base", "default": "Rest",
              "states": [{"name": "Rest", "duration": 1, "loop": true, "clip": "Rest"},
                         {"name": "Bending", "clip": "Bend"}],
              "transitions": [{"from": "Rest", "to": "Bending", "trigger": "Go", "duration": 0.5}]}]
})";

// Adds an animated figure to ModelWorld. Start fills in the two pointers, which the scene's object
// owns; data is shared by the model and the controller, so the clip and the placed nodes come from
// the same file data.
struct AnimatedStrip : ModelWorld {
    Model* model = nullptr;
    anim::Animator* animator = nullptr;
    std::shared_ptr<const gltf::ModelData> data = Make(gltf::test::TwoJointStrip());

    void Start(bool fade) {
        std::string text = kStripController;
        // Turns the fade into an immediate change by replacing the 15 characters of "duration":
        // 0.5. That text must stay in the controller exactly as written, spacing included: if find
        // missed it, replace would throw out_of_range.
        if (!fade) text.replace(text.find("\"duration\": 0.5"), 15, "\"duration\": 0");
        // The loader hands back the data already in memory whatever path is asked for, so no file
        // is read.
        auto parsed = anim::AnimatorController::Parse(
            text, "anim/Strip.json", [&](const std::string& path) { return gltf::LoadResult{data, path}; });
        ASSERT_TRUE(parsed) << parsed.Error();
        auto controller = *parsed;
        GameObject& o = world.scene().CreateObject("Figure");
        model = o.AddComponent<Model>();
        model->SetModel(data);
        // Added after the model has created Root and Tip, the objects that the clips' tracks name
        // by path.
        animator = o.AddComponent<anim::Animator>();
        animator->SetController(controller);
    }
    // The size of the turn in degrees, without its axis.
    float TipAngle() const {
        return glm::degrees(glm::angle(model->transform().Find("Root/Tip")->LocalRotation()));
    }
    float RootHeight() const { return model->transform().Find("Root")->LocalPosition().y; }
};

TEST_F(AnimatedStrip, ModelClipsAreSampledAtTheirKeysAndBetween) {
    Start(false);
    // Bending gives no duration in the controller, so it takes the 1 s of the Bend animation.
    EXPECT_EQ(animator->Controller()->Layers()[0].states[1].duration, 1) << "the animation's own length";
    animator->SetTrigger("Go");
    struct Case {
        double at;     // seconds into Bending
        float angle;   // of Tip (linear)
        float height;  // of Root (a step at 0.5 s)
    };
    // Tip turns 90 degrees in 1 s, so 0.25 s gives 22.5, while Root jumps from 0 to 1 at 0.5 s.
    // The case at 1.5 s checks that the clip holds its last pose instead of repeating. The times
    // are exact in binary, so 0.5 falls precisely on the jump.
    const Case cases[] = {{0.25, 22.5f, 0}, {0.5, 45, 1}, {0.75, 67.5f, 1}, {1, 90, 1}, {1.5, 90, 1}};
    double played = 0;
    Run(0.25, 0.25);  // the trigger is taken, and Bending starts where the frame ends
    ASSERT_TRUE(animator->IsInState("Bending"));
    played = animator->StateTime();
    for (const Case& c : cases) {
        // One single step up to the next time, starting from whatever time the state had already
        // played.
        Run(c.at - played, c.at - played);
        played = c.at;
        EXPECT_NEAR(TipAngle(), c.angle, 1e-3) << "at " << c.at;
        EXPECT_FLOAT_EQ(RootHeight(), c.height) << "at " << c.at;
        EXPECT_TRUE(animator->IsInState("Bending")) << "the state's name while its clip plays";
    }
}

TEST_F(AnimatedStrip, ACrossFadeWeighsTheNewClipInOverTheTransition) {
    Start(true);
    animator->SetTrigger("Go");
    Run(0.125, 0.125);  // the fade starts: Bending at 0 s, weighed 0
    // Bending's own angle grows 90 degrees a second, and its weight goes 0 to 1 over 0.5 s: angle = w * own.
    struct Case {
        double fade;
        float angle;
    };
    // Rest keeps Tip straight and adds nothing. At 0.125 s the weight is 0.125 / 0.5 = 0.25 and
    // Bending has reached 11.25 degrees, which makes 2.8 in all; at 0.375 s it is 0.75 * 33.75 =
    // 25.3.
    const Case cases[] = {{0.125, 0.25f * 11.25f}, {0.25, 0.5f * 22.5f}, {0.375, 0.75f * 33.75f}};
    double at = 0;
    for (const Case& c : cases) {
        Run(c.fade - at, c.fade - at);
        at = c.fade;
        EXPECT_NEAR(TipAngle(), c.angle, 0.05) << "at " << c.fade;
        EXPECT_TRUE(animator->IsInState("Rest")) << "the state being left is the current one during the fade";
        EXPECT_TRUE(animator->IsInTransition());
    }
    // Completes the 0.5 s of the fade. Bending goes on from the time it reached while fading in
    // and does not start over, so the angle is 90 * 0.5 = 45.
    Run(0.125, 0.125);
    EXPECT_TRUE(animator->IsInState("Bending"));
    EXPECT_NEAR(TipAngle(), 45, 0.05);
}

TEST_F(ModelWorld, ASceneFilePlacesTheGhostByAssetPathAndItsClipsPlay) {
    ASSERT_TRUE(world.Load(R"({"name": "Ghost", "components": [{"type": "Model", "model": "models/Ghost.glb"},
                                  {"type": "Animator", "controller": "anim/Ghost.json"}]})"));
    GameObject* ghost = &world.Object("Ghost");
    auto* animator = ghost->GetComponent<anim::Animator>();
    Transform* chest = ghost->transform().Find("Ovelka/Hips/Spine/Chest");
    Transform* head = ghost->transform().Find("Ovelka/Hips/Spine/Chest/Neck/Head");
    ASSERT_TRUE(animator && chest && head);
    int skinned = 0;
    for (const char* part : {"Ovelka/Body", "Ovelka/Dress", "Ovelka/Hair", "Ovelka/Bells"}) {
        Transform* t = ghost->transform().Find(part);
        auto* r = t ? t->gameObject().GetComponent<render::MeshRenderer>() : nullptr;
        ASSERT_TRUE(r) << part;
        EXPECT_TRUE(r->Skinned()) << part;
        EXPECT_EQ(r->Joints().size(), ghost->GetComponent<Model>()->Data()->skins[0].joints.size());
        // A joint that was not bound to an object is null here, so the count reaches 4 only if
        // every part found its skeleton.
        skinned += r->Joints().front() ? 1 : 0;
    }
    EXPECT_EQ(skinned, 4) << "every part's joints are the ghost's own objects";
    Run(0.5, 0.1);
    EXPECT_TRUE(animator->IsInState("Idle"));
    for (const char* state : {"Patrol", "Chase", "Attack"}) {
        animator->SetTrigger(state);
        // Long enough for the change to finish: during a fade IsInState still answers with the
        // state being left.
        Run(0.6, 0.1);
        EXPECT_TRUE(animator->IsInState(state)) << state << " is " << animator->CurrentState();
        const quat chestBefore = chest->LocalRotation(), headBefore = head->LocalRotation();
        Run(0.1, 0.1);
        // The two turns are added up so that a clip which moves only the chest or only the head in
        // this tenth of a second still passes.
        EXPECT_GT(AngleBetween(chestBefore, chest->LocalRotation()) + AngleBetween(headBefore, head->LocalRotation()),
                  0.01f)
            << state << " moves her";
    }
}

}  // namespace
}  // namespace ovelka::model
