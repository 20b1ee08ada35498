// BoxGeometry.h: a test-only piece of static geometry, a solid box, for navigation tests and benchmarks.
#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/StaticGeometry.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeBuilder.h"

namespace ovelka::test {

// A box of the given size centred on its object (world axes, unrotated).
struct TestBox : Behaviour, StaticGeometry {
    vec3 size{1};
    bool isStatic = true;
    static void Reflect(TypeBuilder<TestBox>& t) { t.Field("size", &TestBox::size); }
    bool IsStaticGeometry() const override { return isStatic; }
    void AppendTriangles(std::vector<vec3>& out) const override {
        const vec3 c = transform().Position(), h = size * 0.5f;
        auto v = [&](int i) { return c + h * vec3(i & 1 ? 1 : -1, i & 2 ? 1 : -1, i & 4 ? 1 : -1); };
        static constexpr int kFaces[6][4] = {{0, 1, 3, 2}, {4, 6, 7, 5}, {0, 4, 5, 1},
                                             {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 5, 7, 3}};
        for (auto& f : kFaces) out.insert(out.end(), {v(f[0]), v(f[1]), v(f[2]), v(f[0]), v(f[2]), v(f[3])});
    }
};

}  // namespace ovelka::test
