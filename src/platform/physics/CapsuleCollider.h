// CapsuleCollider.h: a capsule around the collider's centre, along one of its object's axes.
#pragma once

#include "Collider.h"

namespace ovelka {

enum class CapsuleDirection : uint8_t { X, Y, Z };
OVELKA_ENUM(CapsuleDirection, {CapsuleDirection::X, "X"}, {CapsuleDirection::Y, "Y"}, {CapsuleDirection::Z, "Z"})

class CapsuleCollider : public Collider {
public:
    static void Reflect(TypeBuilder<CapsuleCollider>& t);

    float Radius() const { return _radius; }
    void SetRadius(float radius);  // scaled by the larger of the two scales across the axis
    float Height() const { return _height; }
    void SetHeight(float height);  // end to end, caps included; scaled along the axis
    CapsuleDirection Direction() const { return _direction; }
    void SetDirection(CapsuleDirection direction);

protected:
    std::unique_ptr<btCollisionShape> MakeShape(vec3 scale, bool convex) override;
    void AppendShapeTriangles(std::vector<vec3>& out) const override;

private:
    // The radius and the half length of the cylinder part, for a scale.
    void Dimensions(vec3 scale, float& radius, float& halfCylinder) const;
    float _radius = 0.5f;
    float _height = 2;
    CapsuleDirection _direction = CapsuleDirection::Y;
};

}  // namespace ovelka
