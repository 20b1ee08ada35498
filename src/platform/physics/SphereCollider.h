// SphereCollider.h: a sphere around the collider's centre.
#pragma once

#include "Collider.h"

namespace ovelka {

class SphereCollider : public Collider {
public:
    static void Reflect(TypeBuilder<SphereCollider>& t);

    float Radius() const { return _radius; }
    void SetRadius(float radius);  // scaled by the largest of the object's scales

protected:
    std::unique_ptr<btCollisionShape> MakeShape(vec3 scale, bool convex) override;
    void AppendShapeTriangles(std::vector<vec3>& out) const override;

private:
    float _radius = 0.5f;
};

}  // namespace ovelka
