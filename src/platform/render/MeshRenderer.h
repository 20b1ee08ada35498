// MeshRenderer.h: draws a primitive mesh with a material at its object's transform. A prop is a parent object
// with renderers on its children.
#pragma once

#include "Material.h"
#include "Mesh.h"
#include "platform/core/Behaviour.h"
#include "platform/core/TypeBuilder.h"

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

private:
    Primitive _mesh = Primitive::Box;
    render::Material _material;
    bool _castShadows = true;  // into the shadowed spot light's map
};

}  // namespace ovelka::render
