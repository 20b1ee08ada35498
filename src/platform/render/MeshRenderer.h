// MeshRenderer.h: draws a mesh with a material at its object's transform: a primitive mesh, or one primitive of a
// model's mesh (set by the Model that builds the object). A prop is a parent object with renderers on its
// children.
#pragma once

#include <memory>
#include <span>
#include <vector>

#include "Material.h"
#include "Mesh.h"
#include "platform/core/Behaviour.h"
#include "platform/core/TypeBuilder.h"
#include "platform/gltf/ModelData.h"

namespace ovelka::render {

class MeshRenderer : public Behaviour {
public:
    static void Reflect(TypeBuilder<MeshRenderer>& t);

    Primitive Mesh() const { return _mesh; }
    void SetMesh(Primitive mesh) { _mesh = mesh; }
    const render::Material& Material() const { return _material; }
    render::Material& Material() { return _material; }
    bool CastShadows() const { return _castShadows; }
    void SetCastShadows(bool cast) { _castShadows = cast; }

    // A model's part in place of the primitive mesh: primitive of mesh. Its material is the model's.
    struct ModelPart {
        std::shared_ptr<const gltf::ModelData> model;  // null: the primitive mesh
        int mesh = 0, primitive = 0;
        int skin = -1;  // the model's skin that moves it; -1: none
        const gltf::Primitive& Data() const { return model->meshes[size_t(mesh)].primitives[size_t(primitive)]; }
        const gltf::Material* MaterialData() const {  // null for the default material and primitive meshes
            const int m = model ? Data().material : -1;
            return m < 0 ? nullptr : &model->materials[size_t(m)];
        }
    };
    void SetModelPart(ModelPart part) { _part = std::move(part); }
    const ModelPart& Part() const { return _part; }

    // A skinned part: the transforms of its skin's joints, in the skin's order.
    void SetJoints(std::vector<Ref<Transform>> joints);
    const std::vector<Ref<Transform>>& Joints() const { return _joints; }
    bool Skinned() const { return _part.model && _part.skin >= 0; }
    // The world matrix of each joint of the skin (world.size() of them) in the pose of now: a joint whose parent
    // is an earlier joint builds on that one's matrix; a missing joint stays where the bind pose puts it.
    void PoseJoints(const mat4& meshWorld, std::span<mat4> world) const;

private:
    Primitive _mesh = Primitive::Box;
    render::Material _material;
    bool _castShadows = true;  // into the shadowed spot light's map
    ModelPart _part;
    std::vector<Ref<Transform>> _joints;
    std::vector<int> _jointParents;  // by joint: the index of the earlier joint that is its parent, or -1
};

}  // namespace ovelka::render
