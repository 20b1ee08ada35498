/*
 * Registers the scene fields and works out the world matrices of a skinned part's joints.
 * SetJoints records which earlier joint is each one's parent; PoseJoints then builds a child on
 * the matrix already written for that parent.
 */
#include "MeshRenderer.h"

#include "platform/core/Transform.h"

namespace ovelka::render {

void MeshRenderer::Reflect(TypeBuilder<MeshRenderer>& t) {
    t.Field("mesh", &MeshRenderer::_mesh)
        .Field("material", &MeshRenderer::_material)
        .Field("castShadows", &MeshRenderer::_castShadows);
}

void MeshRenderer::SetJoints(std::vector<Ref<Transform>> joints) {
    _joints = std::move(joints);
    _jointParents.assign(_joints.size(), -1);
    // Only earlier joints are searched, as PoseJoints fills world in order; a parent listed later
    // leaves -1.
    for (size_t j = 0; j < _joints.size(); ++j)
        for (size_t p = 0; p < j; ++p)
            if (_joints[j].Get() && _joints[j]->Parent() == _joints[p].Get()) _jointParents[j] = int(p);
}

void MeshRenderer::PoseJoints(const mat4& meshWorld, std::span<mat4> world) const {
    // Valid only while Skinned() holds.
    const auto& inverseBind = _part.model->skins[size_t(_part.skin)].inverseBind;
    for (size_t j = 0; j < world.size(); ++j) {
        const Transform* joint = j < _joints.size() ? _joints[j].Get() : nullptr;
        if (!joint) {
            // Undoing the inverse bind matrix gives the joint's bind pose in mesh space, which
            // meshWorld then places in the world.
            world[j] = meshWorld * glm::inverse(inverseBind[j]);
            continue;
        }
        const int p = _jointParents[j];
        // The hierarchy is checked each time: game code may have moved a joint to another parent.
        if (p < 0 || joint->Parent() != _joints[size_t(p)].Get()) {
            world[j] = joint->LocalToWorld();
            continue;
        }
        // Translation, rotation and scale, as the transform makes them, in one matrix.
        mat4 local = glm::mat4_cast(joint->LocalRotation());
        const vec3 scale = joint->LocalScale();
        // Scaling the columns applies scale before rotation.
        local[0] *= scale.x;
        local[1] *= scale.y;
        local[2] *= scale.z;
        local[3] = vec4(joint->LocalPosition(), 1);
        world[j] = world[size_t(p)] * local;
    }
}

}  // namespace ovelka::render
