// Model.h: places a model asset (assets/models/*.glb) on its object. Its nodes become child objects with the
// nodes' names and transforms; a node's mesh is drawn by a MeshRenderer per primitive, skinned by the node's skin
// when it has one; an Animator on the same object moves the nodes by their paths ("Armature/Hips/Spine").
//
// Colliders come from nodes named "ColliderBox", "ColliderSphere", "ColliderCapsule" or "ColliderMesh" (any
// suffix may follow, as ".001"): the node's mesh gives the shape's size (box, sphere, upright capsule) or its
// triangles, and it is not drawn. With meshColliders set, every drawn unskinned mesh is also a mesh collider. On an
// object with a Rigidbody a root collider node's shape is the object's own, so that it moves with the body. With
// colliders false the collider nodes are left out (a hiding spot's wardrobe the player steps into).
//
//   {"type": "Model", "fields": {"model": "models/Wardrobe.glb", "meshColliders": false}}
#pragma once

#include <memory>

#include "platform/core/Behaviour.h"
#include "platform/core/FieldTraits.h"
#include "platform/core/TypeBuilder.h"
#include "platform/gltf/ModelData.h"

namespace ovelka::model {

class Model : public Behaviour {
public:
    static void Reflect(TypeBuilder<Model>& t);

    void Awake() override;

    // Places model (for models made in code); the objects of a model placed before stay.
    void SetModel(std::shared_ptr<const gltf::ModelData> model);
    const gltf::ModelData* Data() const { return _data.get(); }
    // The object made for node, or null.
    GameObject* NodeObject(int node) const;

private:
    void Build();
    void AddColliders(int node, GameObject& object);
    void AddShape(std::string_view kind, GameObject& object, vec3 size, vec3 center);  // a box, sphere or capsule

    AssetPath _modelPath;          // the .glb under the asset folder
    bool _castShadows = true;      // into the torch's shadow map
    bool _meshColliders = false;   // every drawn unskinned mesh collides as well
    bool _colliders = true;        // the collider nodes; false leaves them out (the scene gives its own)

    std::shared_ptr<const gltf::ModelData> _data;
    std::vector<Ref<GameObject>> _nodes;  // by node index
};

// Registers the module's scene-file types.
void RegisterModelTypes();

}  // namespace ovelka::model
