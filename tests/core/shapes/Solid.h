/*
 * Builds small solids from vertices and triangle indices and measures points, segments and other
 * solids against them. The measuring methods work on the result of faces(), which finds each
 * triangle's outward side and corner order from the vertices, so the order of the stored indices
 * doesn't matter to them. Nothing is cached, as the vertices and indices are public and may change
 * between calls. The inside tests hold for convex solids only: they take the solid to be what lies
 * behind every face plane.
 */
#pragma once

#include "core/shapes/Convex.h"

#include <algorithm>
#include <vector>

namespace Zorvik::Test {

/// A convex polyhedron as a list of triangles, with slow and obvious geometry to hold the shapes against.
class Solid {
public:
    // The indices come in threes, and each must be below the vertex count.
    Solid(std::vector<Vector3> vertices, std::vector<uint32_t> indices)
        : vertices(std::move(vertices)), indices(std::move(indices)) {}

    // Side 1, centred on the origin. The bits of a vertex number give its signs: 1 is +X, 2 is +Y
    // and 4 is +Z, so vertex 5 is (0.5, -0.5, 0.5).
    static Solid cube() {
        return {{{-0.5f, -0.5f, -0.5f},
                 {0.5f, -0.5f, -0.5f},
                 {-0.5f, 0.5f, -0.5f},
                 {0.5f, 0.5f, -0.5f},
                 {-0.5f, -0.5f, 0.5f},
                 {0.5f, -0.5f, 0.5f},
                 {-0.5f, 0.5f, 0.5f},
                 {0.5f, 0.5f, 0.5f}},
                {0, 2, 1, 1, 2, 3, 4, 5, 6, 5, 7, 6, 0, 1, 4, 1, 5, 4,
                 2, 6, 3, 3, 6, 7, 0, 4, 2, 2, 4, 6, 1, 3, 5, 3, 7, 5}};
    }

    static Solid tetrahedron() {
        return {{{1, 1, 1}, {1, -1, -1}, {-1, 1, -1}, {-1, -1, 1}}, {0, 1, 2, 0, 3, 1, 0, 2, 3, 1, 3, 2}};
    }

    // The apex is the origin and the base lies at y = height. The angles, in radians, are between
    // the Y axis and the side faces: height 2 with both at pi/4 puts the base corners at x and z
    // of 2 or -2.
    static Solid pyramid(float height, float angle1, float angle2) {
        const float x = height * std::tan(angle1);
        const float z = height * std::tan(angle2);
        return {{{-x, height, -z}, {x, height, -z}, {x, height, z}, {-x, height, z}, {}},
                {0, 1, 2, 0, 2, 3, 0, 1, 4, 1, 2, 4, 2, 3, 4, 3, 0, 4}};
    }

    [[nodiscard]] Solid placed(const Transform& transform) const {
        Solid result = *this;
        // Even a mirroring transform will do, as faces() finds the outward side anew.
        for (Vector3& vertex : result.vertices)
            vertex = (transform.getMatrix() * Vector4(vertex, 1)).xyz();
        return result;
    }

    [[nodiscard]] Convex toConvex() const { return {Array<Vector3>(vertices), Array<uint32_t>(indices)}; }

    /// How far the farthest point lies outside a face plane; negative when all are inside.
    [[nodiscard]] float overhang(const std::vector<Vector3>& points) const {
        float worst = -INF_ZFLOAT;
        for (const Face& face : faces())
            for (const Vector3& point : points)
                worst = std::max(worst, face.height(point));
        return worst;
    }

    /// The widest gap, along one of the face normals, to the points grown by `radius`; negative when there is none.
    [[nodiscard]] float gapAlongNormals(const std::vector<Vector3>& points, float radius = 0) const {
        // A point at x = 2 is 1.5 from the unit cube along +X, or 1.25 with a radius of 0.25. A
        // negative result doesn't prove an overlap, since directions between two edges aren't
        // tried.
        float widest = -INF_ZFLOAT;
        for (const Face& face : faces())
            for (const Vector3& axis : {face.normal, -face.normal})
                widest = std::max(widest, -reach(points, -axis) - reach(vertices, axis) - radius);
        return widest;
    }

    /// Whether some of the segment is left after cutting it by every face plane, moved outward by `margin`.
    [[nodiscard]] bool isCrossedBy(Vector3 from, Vector3 to, float margin) const {
        for (const Face& face : faces()) {
            const float start = face.height(from) - margin;
            const float end = face.height(to) - margin;
            if (start > 0 && end > 0)
                return false;
            // Just one end is outside here, so start - end can't be 0. Heights of 1 and -3 cut the
            // segment at 1/4 of its length, and the outer end moves there for the next plane.
            if (start > 0 || end > 0)
                (start > 0 ? from : to) = from + (to - from) * (start / (start - end));
        }
        return true;
    }

    // Tries the edges of `other` only: an edge of this solid that pierces a face of `other` needs
    // a call the other way round.
    [[nodiscard]] bool isCrossedByAnEdgeOf(const Solid& other, float margin) const {
        for (const Face& face : other.faces())
            for (int i = 0; i < 3; ++i)
                if (isCrossedBy(face.corners[i], face.corners[(i + 1) % 3], margin))
                    return true;
        return false;
    }

    [[nodiscard]] float distanceTo(const Vector3& point) const {
        if (overhang({point}) <= 0)
            return 0;
        // Outside a convex solid, the nearest point of it lies on some face.
        float nearest = INF_ZFLOAT;
        for (const Face& face : faces())
            nearest = std::min(nearest, face.distanceTo(point));
        return nearest;
    }

    static float distanceToSegment(const Vector3& point, const Vector3& from, const Vector3& to) {
        const Vector3 edge = to - from;
        // The clamp keeps the nearest point between the two ends, which must differ, as the
        // squared length is the divisor.
        return point.distance(from + edge * std::clamp(edge.dot(point - from) / edge.length2(), 0.0f, 1.0f));
    }

    std::vector<Vector3> vertices;
    std::vector<uint32_t> indices;

private:
    /// Counter-clockwise about its outward normal.
    struct Face {
        Vector3 corners[3];
        Vector3 normal;

        [[nodiscard]] float height(const Vector3& point) const { return normal.dot(point - corners[0]); }

        [[nodiscard]] float distanceTo(const Vector3& point) const {
            bool isAbove = true;
            float toEdge = INF_ZFLOAT;
            for (int i = 0; i < 3; ++i) {
                const Vector3& next = corners[(i + 1) % 3];
                // Not negative when the point is on the inner side of this edge, which relies on
                // the corner order.
                isAbove &= (next - corners[i]).cross(point - corners[i]).dot(normal) >= 0;
                toEdge = std::min(toEdge, distanceToSegment(point, corners[i], next));
            }
            return isAbove ? std::abs(height(point)) : toEdge;
        }
    };

    [[nodiscard]] std::vector<Face> faces() const {
        // The mean of the vertices is inside a convex solid, so a normal that points away from it
        // points outward.
        Vector3 middle;
        for (const Vector3& vertex : vertices)
            middle += vertex / float(vertices.size());
        std::vector<Face> result;
        for (size_t i = 0; i < indices.size(); i += 3) {
            const Vector3& a = vertices[indices[i]];
            const Vector3& b = vertices[indices[i + 1]];
            const Vector3& c = vertices[indices[i + 2]];
            const Vector3 normal = (b - a).cross(c - a).normalized();
            // Swapping two corners along with the sign of the normal keeps the order
            // counter-clockwise.
            result.push_back(normal.dot(a - middle) > 0 ? Face{{a, b, c}, normal} : Face{{a, c, b}, -normal});
        }
        return result;
    }

    static float reach(const std::vector<Vector3>& points, const Vector3& axis) {
        float farthest = -INF_ZFLOAT;
        for (const Vector3& point : points)
            farthest = std::max(farthest, axis.dot(point));
        return farthest;
    }
};

} // namespace Zorvik::Test
