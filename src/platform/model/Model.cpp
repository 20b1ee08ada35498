/*
 * Turns a loaded glTF node tree into scene objects, renderers and colliders under the component's
 * own object. Awake loads the asset and passes it to SetModel, which stores it and runs Build.
 * Build makes the objects parents first, gives a drawn node one renderer per primitive and then
 * binds the skins; AddColliders measures a node's mesh and leaves the simple shapes to AddShape.
 * The steps share _data and _nodes, which is indexed like the model's node list.
 */
#include "Model.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/gltf/ModelLibrary.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/MeshRenderer.h"

namespace ovelka::model {

void Model::Reflect(TypeBuilder<Model>& t) {
    t.Field("model", &Model::_modelPath)
        .Field("castShadows", &Model::_castShadows)
        .Field("meshColliders", &Model::_meshColliders)
        .Field("colliders", &Model::_colliders);
}

void RegisterModelTypes() { TypeRegistry::Get().Register<Model>("Model"); }

void Model::Awake() {
    // An empty path is no error: the model may be given through SetModel instead.
    if (_modelPath.Empty()) return;
    auto* library = engine().Get<gltf::ModelLibrary>();
    if (!library) {
        engine().log().Error("Model on '" + gameObject().Name() + "': no ModelLibrary is installed; nothing is placed");
        return;
    }
    SetModel(library->Load(_modelPath.path));
}

void Model::SetModel(std::shared_ptr<const gltf::ModelData> model) {
    _data = std::move(model);
    // This drops the references only. With a null model the table stays empty, so NodeObject
    // answers null for every index.
    _nodes.clear();
    if (_data) Build();
}

GameObject* Model::NodeObject(int node) const {
    return node >= 0 && size_t(node) < _nodes.size() ? _nodes[size_t(node)].Get() : nullptr;
}

namespace {

// Clamping comes first: pow of a negative number is NaN, and values above 1 would leave the colour
// range. Linear 0.5 becomes about 0.73; alpha is not converted.
Color ToSrgb(vec3 linear, float alpha) {
    const vec3 c = glm::pow(glm::clamp(linear, vec3(0), vec3(1)), vec3(1 / 2.2f));
    return {c.r, c.g, c.b, alpha};
}

// Colliders by node name: the kind, or "" for a drawn node.
std::string_view ColliderKind(const std::string& name) {
    for (std::string_view kind : {"Box", "Sphere", "Capsule", "Mesh"}) {
        const std::string prefix = "Collider" + std::string(kind);
        // Searching from position 0 tests the start only: "ColliderBox.001" gives "Box",
        // "MyColliderBox" gives nothing. The returned view points at a string literal, so it
        // outlives prefix.
        if (name.rfind(prefix, 0) == 0) return kind;
    }
    return {};
}

}  // namespace

void Model::Build() {
    const gltf::ModelData& m = *_data;
    _nodes.assign(m.nodes.size(), Ref<GameObject>());
    // Parents before children: the roots, then breadth first. A clone of a placed model finds its objects made.
    std::vector<int> order(m.roots.begin(), m.roots.end());
    // order grows while it is walked, hence the index instead of an iterator. With root 0,
    // children 1 and 2 of 0, and child 3 of 1, it ends as 0, 1, 2, 3.
    for (size_t i = 0; i < order.size(); ++i)
        for (int c : m.nodes[size_t(order[i])].children) order.push_back(c);
    for (int index : order) {
        const gltf::Node& node = m.nodes[size_t(index)];
        // The parent's entry is already filled, because order puts it before its children.
        Transform& parent = node.parent < 0 ? transform() : _nodes[size_t(node.parent)]->transform();
        Transform* existing = parent.Find(node.name);
        GameObject& object = existing ? existing->gameObject() : engine().scene().CreateObject(node.name, &parent);
        _nodes[size_t(index)] = Ref<GameObject>(&object);
        object.transform().SetLocalPosition(node.translation);
        object.transform().SetLocalRotation(node.rotation);
        object.transform().SetLocalScale(node.scale);
        if (node.mesh < 0) continue;
        if (!ColliderKind(node.name).empty()) {
            // An object that was found keeps the colliders it has; adding them again would double
            // them. The node is skipped below either way, so it is not drawn even when _colliders
            // is false.
            if (!existing && _colliders) AddColliders(index, object);
            continue;
        }
        // A copy's renderers have their reflected fields only: they are given their parts again.
        std::vector<render::MeshRenderer*> renderers;
        for (auto& c : object.Components())
            if (auto* r = c->As<render::MeshRenderer>()) renderers.push_back(r);
        const gltf::Mesh& mesh = m.meshes[size_t(node.mesh)];
        for (size_t p = 0; p < mesh.primitives.size(); ++p) {
            // Primitive p takes renderer p, and a new one is added when they run out: one renderer
            // and three primitives make two additions.
            auto* r = p < renderers.size() ? renderers[p] : object.AddComponent<render::MeshRenderer>();
            r->SetModelPart({_data, node.mesh, int(p), node.skin});
            r->SetCastShadows(_castShadows);
            if (const gltf::Material* gm = r->Part().MaterialData()) {
                render::Material& mat = r->Material();
                mat.color = ToSrgb(vec3(gm->baseColor), gm->baseColor.a);
                mat.roughness = gm->roughness;
                mat.metalness = gm->metallic;
                mat.emission = ToSrgb(gm->emissive, 1);
                mat.emissionIntensity = 1;
                // A mask keeps a cutoff of at least 0.001, so it stays distinct from the 0 that
                // the other alpha modes get.
                mat.alphaCutoff = gm->alphaMode == gltf::AlphaMode::Mask ? std::max(gm->alphaCutoff, 1e-3f) : 0;
            }
        }
        if (_meshColliders && node.skin < 0 && !existing) AddColliders(index, object);
    }
    // Skins, once every node has its object.
    for (size_t i = 0; i < m.nodes.size(); ++i) {
        const gltf::Node& node = m.nodes[i];
        // A node that no root leads to got no object above and is passed over.
        if (node.skin < 0 || !_nodes[i]) continue;
        std::vector<Ref<Transform>> joints;
        for (int j : m.skins[size_t(node.skin)].joints) joints.emplace_back(&_nodes[size_t(j)]->transform());
        for (auto& c : _nodes[i]->Components())
            if (auto* r = c->As<render::MeshRenderer>()) r->SetJoints(joints);
    }
}

void Model::AddColliders(int index, GameObject& object) {
    const gltf::ModelData& m = *_data;
    const gltf::Mesh& mesh = m.meshes[size_t(m.nodes[size_t(index)].mesh)];
    // The box starts inside out, so the first bounds added replace both corners.
    gltf::Box box{vec3(1e30f), vec3(-1e30f)};
    for (const gltf::Primitive& p : mesh.primitives) {
        box.Add(p.bounds.min);
        box.Add(p.bounds.max);
    }
    vec3 size = box.max - box.min, center = (box.max + box.min) * 0.5f;
    const gltf::Node& node = m.nodes[size_t(index)];
    const std::string_view kind = ColliderKind(node.name);
    // A body moves the colliders of its own object only: on a model with a Rigidbody, a root node's box, sphere or
    // capsule goes on the model's object, placed by the node's translation and scale (its rotation is not applied).
    if (kind != "Mesh" && node.parent < 0 && GetComponent<Rigidbody>()) {
        // The size takes the absolute scale, as a mirrored node must not give a negative size,
        // while the centre keeps the sign. With x scale -2, size 1, centre 0.5 and translation 3,
        // the size is 2 and the centre 3 - 1 = 2.
        AddShape(kind, gameObject(), size * glm::abs(node.scale), node.translation + node.scale * center);
        return;
    }
    if (kind != "Mesh") {
        // The node's own object already carries its translation, rotation and scale, so the mesh's
        // unscaled size and centre are used.
        AddShape(kind, object, size, center);
        return;
    }
    // A mesh: the triangles of every primitive.
    std::vector<vec3> vertices;
    std::vector<int> triangles;
    for (const gltf::Primitive& p : mesh.primitives) {
        // Indices count from 0 in each primitive. After a first primitive of 24 vertices, index 0
        // of the second becomes 24.
        const int base = int(vertices.size());
        for (const gltf::Vertex& v : p.vertices) vertices.push_back(v.position);
        for (uint32_t i : p.indices) triangles.push_back(base + int(i));
    }
    object.AddComponent<MeshCollider>()->SetMesh(std::move(vertices), std::move(triangles));
}

void Model::AddShape(std::string_view kind, GameObject& object, vec3 size, vec3 center) {
    if (kind == "Box") {
        auto* c = object.AddComponent<BoxCollider>();
        c->SetSize(size);
        c->SetCenter(center);
    } else if (kind == "Sphere") {
        auto* c = object.AddComponent<SphereCollider>();
        // The longest side sets the radius: a size of 1 x 2 x 1 gives radius 1.
        c->SetRadius(std::max({size.x, size.y, size.z}) * 0.5f);
        c->SetCenter(center);
    } else if (kind == "Capsule") {
        auto* c = object.AddComponent<CapsuleCollider>();
        // The wider horizontal side sets the radius: a size of 0.6 x 1.8 x 0.5 gives radius 0.3
        // and height 1.8.
        c->SetRadius(std::max(size.x, size.z) * 0.5f);
        c->SetHeight(size.y);
        c->SetCenter(center);
    }
}

}  // namespace ovelka::model
