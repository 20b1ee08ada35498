// BoxCollider.h: a box around the collider's centre, turned with its object.
#pragma once

#include "Collider.h"

namespace ovelka {

class BoxCollider : public Collider {
public:
    static void Reflect(TypeBuilder<BoxCollider>& t);

    vec3 Size() const { return _size; }
    void SetSize(vec3 size);  // edge lengths in the object's own space, scaled with it

protected:
    std::unique_ptr<btCollisionShape> MakeShape(vec3 scale, bool convex) override;
    void AppendShapeTriangles(std::vector<vec3>& out) const override;

private:
    vec3 HalfExtents() const;
    vec3 _size{1};
};

}  // namespace ovelka
