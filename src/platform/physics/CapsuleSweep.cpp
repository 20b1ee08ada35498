#include "CapsuleSweep.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <cmath>

#include "BulletMath.h"

// The capsule touches the triangle where its moving segment comes within radius of it. Seen from the segment's
// first end a, that is where the point a + t * motion comes within radius of the prism that the triangle sweeps
// when moved back along the segment (a - b): the first such t is where the point enters the prism grown by the
// radius. That grown prism's surface is made of its faces pushed out by the radius (the two ends are the triangle
// met by one end of the capsule, the three sides an edge met by the capsule's side), rounded along the prism's
// edges by cylinders and at its corners by spheres. A face that faces the point ends the search when it is hit;
// otherwise the first of the cylinders and spheres is the touch. Sums run in double: positions a room apart keep
// sub-millimetre differences.

namespace ovelka::physics {

namespace {

using dvec3 = glm::dvec3;

constexpr double kGrazing = 1e-4;   // cosine between motion and normal below which a touch only grazes
constexpr double kTouching = 1e-4;  // [Units: m] a capsule this close to the triangle at the start touches it
constexpr double kFlat = 1e-10;     // squared sine of an angle below which two directions are parallel

// The first touch found so far: the fraction, the normal and the point on the triangle.
struct Touch {
    double t;
    dvec3 normal{0}, point{0};
};

// Whether x, on the plane of the triangle with normal n (any length, right-handed about v), lies inside it.
bool Inside(const dvec3 (&v)[3], dvec3 n, dvec3 x) {
    return glm::dot(glm::cross(v[1] - v[0], x - v[0]), n) >= 0 && glm::dot(glm::cross(v[2] - v[1], x - v[1]), n) >= 0 &&
           glm::dot(glm::cross(v[0] - v[2], x - v[2]), n) >= 0;
}

// The parameters s, u in [0, 1] of the closest points p + s * e and q + u * f of two segments.
void ClosestOnSegments(dvec3 p, dvec3 e, dvec3 q, dvec3 f, double& s, double& u) {
    const dvec3 r = p - q;
    const double ee = glm::dot(e, e), ff = glm::dot(f, f), fr = glm::dot(f, r);
    if (ee <= 0) {
        s = 0;
        u = ff > 0 ? std::clamp(fr / ff, 0.0, 1.0) : 0;
        return;
    }
    const double er = glm::dot(e, r);
    if (ff <= 0) {
        u = 0;
        s = std::clamp(-er / ee, 0.0, 1.0);
        return;
    }
    const double ef = glm::dot(e, f), denominator = ee * ff - ef * ef;
    s = denominator > kFlat * ee * ff ? std::clamp((ef * fr - er * ff) / denominator, 0.0, 1.0) : 0;
    u = (ef * s + fr) / ff;
    if (u < 0) {
        u = 0;
        s = std::clamp(-er / ee, 0.0, 1.0);
    } else if (u > 1) {
        u = 1;
        s = std::clamp((ef - er) / ee, 0.0, 1.0);
    }
}

// The distance between the segment a..b and the triangle (unit normal n, or zero when it has no area), and the
// closest points on each.
double SegmentToTriangle(dvec3 a, dvec3 b, const dvec3 (&v)[3], dvec3 n, dvec3& onSegment, dvec3& onTriangle) {
    double best = INFINITY;
    auto keep = [&](dvec3 p, dvec3 q) {
        if (const double d = glm::dot(p - q, p - q); d < best) {
            best = d;
            onSegment = p;
            onTriangle = q;
        }
    };
    for (int i = 0; i < 3; ++i) {
        const dvec3 e = v[(i + 1) % 3] - v[i];
        double s, u;
        ClosestOnSegments(a, b - a, v[i], e, s, u);
        keep(a + s * (b - a), v[i] + u * e);
    }
    if (n == dvec3(0)) return std::sqrt(best);
    const double sa = glm::dot(n, a - v[0]), sb = glm::dot(n, b - v[0]);
    if (const dvec3 foot = a - sa * n; Inside(v, n, foot)) keep(a, foot);
    if (const dvec3 foot = b - sb * n; Inside(v, n, foot)) keep(b, foot);
    if ((sa <= 0) != (sb <= 0)) {  // the segment crosses the plane: inside the triangle, they meet
        const dvec3 x = a + (b - a) * (sa / (sa - sb));
        if (Inside(v, n, x)) keep(x, x);
    }
    return std::sqrt(best);
}

// The triangle's unit normal, right-handed about its corners, or zero when it has no area.
dvec3 UnitNormal(const dvec3 (&v)[3]) {
    const dvec3 e1 = v[1] - v[0], e2 = v[2] - v[0], n = glm::cross(e1, e2);
    const double area = glm::dot(n, n);
    return area > kFlat * glm::dot(e1, e1) * glm::dot(e2, e2) ? n / std::sqrt(area) : dvec3(0);
}

// How far the segment a..b is from the triangle (unit normal n, or zero), negative when it passes through the face
// (by as much as its end behind the face lies behind it), with the unit direction away from the triangle (out on
// the side of the segment's middle when through the face) and the triangle's point nearest to it.
double Clearance(dvec3 a, dvec3 b, const dvec3 (&v)[3], dvec3 n, dvec3& away, dvec3& onTriangle) {
    dvec3 onSegment(0);
    if (const double gap = SegmentToTriangle(a, b, v, n, onSegment, onTriangle); gap > 1e-9) {
        away = (onSegment - onTriangle) / gap;
        return gap;
    }
    const double sa = glm::dot(n, a - v[0]), sb = glm::dot(n, b - v[0]), side = sa + sb >= 0 ? 1 : -1;
    away = n != dvec3(0) ? side * n : dvec3(0, 1, 0);
    return -std::max({0.0, -side * sa, -side * sb});
}

// Moves the touch to where o + t * d enters the cylinder of radius r about the segment p..p + e, if that is
// earlier; the normal points out of the axis, and the point on the triangle is from + s * along where p + s * e is
// the nearest point of the axis.
void EnterCylinder(dvec3 o, dvec3 d, double r, dvec3 p, dvec3 e, Touch& touch, dvec3 from, dvec3 along) {
    const double ee = glm::dot(e, e);
    if (ee <= 0) return;
    // With m = o - p, the squared distance from the axis times ee is a t^2 + 2 b t + c.
    const dvec3 m = o - p;
    const double me = glm::dot(m, e), de = glm::dot(d, e);
    const double a = ee * glm::dot(d, d) - de * de;
    if (a <= kFlat * ee * glm::dot(d, d)) return;  // along the axis: the spheres and faces meet it first
    const double b = ee * glm::dot(m, d) - me * de, c = ee * (glm::dot(m, m) - r * r) - me * me;
    const double disc = b * b - a * c;
    if (disc < 0) return;
    const double t = (-b - std::sqrt(disc)) / a;
    if (!(t >= 0 && t < touch.t)) return;
    const double s = (me + t * de) / ee;
    if (s < 0 || s > 1) return;
    touch.t = t;
    touch.normal = (o + t * d - (p + s * e)) / r;
    touch.point = from + s * along;
}

// Moves the touch to where o + t * d enters the sphere of radius r about p, if that is earlier.
void EnterSphere(dvec3 o, dvec3 d, double r, dvec3 p, Touch& touch, dvec3 contact) {
    const dvec3 m = o - p;
    const double a = glm::dot(d, d), b = glm::dot(m, d), c = glm::dot(m, m) - r * r;
    const double disc = b * b - a * c;
    if (disc < 0 || a <= 0) return;
    const double t = (-b - std::sqrt(disc)) / a;
    if (!(t >= 0 && t < touch.t)) return;
    touch.t = t;
    touch.normal = (o + t * d - p) / r;
    touch.point = contact;
}

}  // namespace

bool SweepTriangle(const Capsule& c, vec3 motion, const vec3 (&triangle)[3], SweepHit& hit) {
    const dvec3 d(motion), a(c.a), b(c.b), w = b - a;
    const double r = c.radius, length = glm::length(d);
    if (!(length > 0) || !(hit.fraction > 0)) return false;
    const dvec3 v[3] = {dvec3(triangle[0]), dvec3(triangle[1]), dvec3(triangle[2])};
    const dvec3 n = UnitNormal(v);
    const bool planar = n != dvec3(0);

    // The whole path within r of the plane on one side: nothing to meet.
    const double sa = glm::dot(n, a - v[0]), sb = glm::dot(n, b - v[0]), sd = glm::dot(n, d);
    if (planar && (std::min({sa, sb, sa + sd, sb + sd}) > r + kTouching ||
                 std::max({sa, sb, sa + sd, sb + sd}) < -r - kTouching))
        return false;
    // Or beyond one of its edges, square to the edge in its plane.
    if (planar) {
        for (int i = 0; i < 3; ++i) {
            const dvec3 out = glm::cross(v[(i + 1) % 3] - v[i], n);  // out of the triangle, as long as the edge
            const double pa = glm::dot(out, a - v[i]), pb = glm::dot(out, b - v[i]), pd = glm::dot(out, d);
            if (std::min({pa, pb, pa + pd, pb + pd}) > (r + kTouching) * glm::length(out)) return false;
        }
    }

    Touch touch{hit.fraction};
    auto report = [&](const Touch& k) {
        if (glm::dot(k.normal, d) >= -kGrazing * length) return false;
        hit.fraction = float(k.t);
        hit.normal = vec3(glm::normalize(k.normal));
        hit.point = vec3(k.point);
        return true;
    };

    // The planes that have the whole triangle behind them: the face's, seen from the side both ends of the capsule
    // are on, and for each edge the plane through it along the capsule's axis that the triangle lies behind. The
    // capsule cannot touch the triangle before it comes within r of such a plane. One it is further from shows it
    // apart at the start; if it moves away from that plane, or reaches it no earlier than the touch already found,
    // it touches nothing; and where it reaches the plane inside the face, that is its touch.
    bool apart = false;
    enum Seen { Never, Reaches, Within };
    auto reach = [&](dvec3 normal, double s, double& t) {
        const double side = s >= 0 ? 1 : -1, gap = side * s - r, approach = side * glm::dot(normal, d);
        if (gap <= kTouching) return Within;
        apart = true;
        if (approach >= 0) return Never;
        t = gap / -approach;
        return t < touch.t ? Reaches : Never;
    };
    // An end of the capsule meets the face: the end nearer the plane (both, when they are as near).
    if (planar && (sa > 0) == (sb > 0)) {
        for (int k = 0; k < 2; ++k) {
            const double s = k == 0 ? sa : sb, other = k == 0 ? sb : sa, side = s >= 0 ? 1 : -1;
            if (std::abs(s) > std::abs(other)) continue;
            double t = 0;
            const Seen seen = reach(n, s, t);
            if (seen == Never) return false;
            if (seen == Within) continue;
            const dvec3 foot = a + t * d - side * r * n + (k == 0 ? dvec3(0) : w);
            if (Inside(v, n, foot)) return report({t, side * n, foot});
        }
    }
    // The capsule's side meets an edge.
    for (int i = 0; i < 3; ++i) {
        const dvec3 p = v[i], e = v[(i + 1) % 3] - p;
        dvec3 m = glm::cross(e, w);
        const double mm = glm::dot(m, m);
        if (mm <= kFlat * glm::dot(e, e) * glm::dot(w, w)) continue;
        m /= std::sqrt(mm);
        const double s = glm::dot(m, a - p), side = s >= 0 ? 1 : -1;
        if (side * glm::dot(m, v[(i + 2) % 3] - p) > 0) continue;  // the triangle is on the capsule's side
        double t = 0;
        const Seen seen = reach(m, s, t);
        if (seen == Never) return false;
        if (seen == Within) continue;
        // foot - p = alpha * e - beta * w, both in [0, 1]
        const dvec3 q = a + t * d - side * r * m - p;
        const double ee = glm::dot(e, e), ew = glm::dot(e, w), ww = glm::dot(w, w), qe = glm::dot(q, e),
                     qw = glm::dot(q, w), det = ee * ww - ew * ew;
        const double alpha = (qe * ww - qw * ew) / det, beta = (qe * ew - qw * ee) / det;
        if (alpha >= 0 && alpha <= 1 && beta >= 0 && beta <= 1) return report({t, side * m, p + alpha * e});
    }
    // Touching at the start: at once, if it moves into the triangle.
    if (dvec3 away(0), onTriangle(0); !apart && Clearance(a, b, v, n, away, onTriangle) <= r + kTouching)
        return report({0, away, onTriangle});
    // Otherwise the first of the rounded edges and corners: an end of the capsule meeting an edge or a corner, its
    // side meeting a corner.
    const double t0 = touch.t;
    for (int i = 0; i < 3; ++i) {
        const dvec3 p = v[i], e = v[(i + 1) % 3] - p;
        EnterCylinder(a, d, r, p, e, touch, p, e);
        EnterCylinder(a, d, r, p - w, e, touch, p, e);
        EnterCylinder(a, d, r, p, -w, touch, p, dvec3(0));
        EnterSphere(a, d, r, p, touch, p);
        EnterSphere(a, d, r, p - w, touch, p);
    }
    return touch.t < t0 && report(touch);
}

float Separation(const Capsule& c, const vec3 (&triangle)[3], vec3& away) {
    const dvec3 v[3] = {dvec3(triangle[0]), dvec3(triangle[1]), dvec3(triangle[2])};
    dvec3 out(0), onTriangle(0);
    const double gap = Clearance(dvec3(c.a), dvec3(c.b), v, UnitNormal(v), out, onTriangle);
    away = vec3(out);
    return float(gap - c.radius);
}

bool IsTriangleMesh(const btCollisionObject& object) {
    return object.getCollisionShape()->getShapeType() == TRIANGLE_MESH_SHAPE_PROXYTYPE;
}

bool SweepMesh(const Capsule& c, vec3 motion, const btCollisionObject& mesh, SweepHit& hit) {
    auto* shape = static_cast<btBvhTriangleMeshShape*>(const_cast<btCollisionShape*>(mesh.getCollisionShape()));
    const btTransform& pose = mesh.getWorldTransform();
    const btTransform toLocal = pose.inverse();
    // The sweep in the mesh's own space, and the capsule's bounds about its first end there.
    const btVector3 from = toLocal * ToBt(c.a), to = toLocal * ToBt(c.a + motion);
    const btVector3 axis = toLocal.getBasis() * ToBt(c.b - c.a);
    const btVector3 grow(c.radius, c.radius, c.radius);
    btVector3 boxMin(0, 0, 0), boxMax(0, 0, 0);
    boxMin.setMin(axis);
    boxMax.setMax(axis);
    boxMin -= grow;
    boxMax += grow;

    struct Each final : btTriangleCallback {
        Each(const Capsule& c, vec3 motion, const btTransform& pose, SweepHit& hit)
            : capsule(c), motion(motion), pose(pose), hit(hit) {}
        void processTriangle(btVector3* t, int, int index) override {
            const vec3 world[3] = {ToGlm(pose * t[0]), ToGlm(pose * t[1]), ToGlm(pose * t[2])};
            if (SweepTriangle(capsule, motion, world, hit)) {
                hit.triangle = index;
                found = true;
            }
        }
        const Capsule& capsule;
        vec3 motion;
        const btTransform& pose;
        SweepHit& hit;
        bool found = false;
    } each(c, motion, pose, hit);
    shape->performConvexcast(&each, from, to, boxMin, boxMax);
    return each.found;
}

void GatherTriangles(const btCollisionObject& mesh, vec3 min, vec3 max, std::vector<WorldTriangle>& out) {
    const btTransform& pose = mesh.getWorldTransform();
    btVector3 localMin, localMax;
    btTransformAabb(ToBt(min), ToBt(max), 0, pose.inverse(), localMin, localMax);
    struct Each final : btTriangleCallback {
        Each(const btTransform& pose, std::vector<WorldTriangle>& out) : pose(pose), out(out) {}
        void processTriangle(btVector3* t, int, int) override {
            WorldTriangle& w = out.emplace_back();
            for (int i = 0; i < 3; ++i) w.corners[i] = ToGlm(pose * t[i]);
            w.min = glm::min(w.corners[0], glm::min(w.corners[1], w.corners[2]));
            w.max = glm::max(w.corners[0], glm::max(w.corners[1], w.corners[2]));
        }
        const btTransform& pose;
        std::vector<WorldTriangle>& out;
    } each(pose, out);
    static_cast<const btBvhTriangleMeshShape*>(mesh.getCollisionShape())->processAllTriangles(&each, localMin, localMax);
}

}  // namespace ovelka::physics
