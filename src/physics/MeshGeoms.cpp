/*
 * Turns a mesh source into Bullet collision shapes. A visitor collects the meshes, their triangles
 * are scaled and copied into a btTriangleMesh, and from that comes either a reduced convex hull or
 * a hierarchy over the exact triangles. The hull needs its triangles only while it is built, so
 * cloning it copies points. The hierarchy keeps pointing into its triangle data, so clones share
 * both through one shared pointer and get just a thin shape of their own.
 */
#include "physics/MeshGeoms.h"

#include "core/Log.h"
#include "physics/BulletMath.h"
#include "render/Model.h"

#include <BulletCollision/CollisionShapes/btConvexHullShape.h>
#include <BulletCollision/CollisionShapes/btConvexTriangleMeshShape.h>
#include <BulletCollision/CollisionShapes/btScaledBvhTriangleMeshShape.h>
#include <BulletCollision/CollisionShapes/btShapeHull.h>
#include <BulletCollision/CollisionShapes/btTriangleMesh.h>

namespace Zorvik {

namespace {

constexpr float HULL_MASS = 1.0f;

/// The nodes of a compressed hierarchy have only this many numbers for triangles.
constexpr int MAX_QUANTIZED_TRIANGLES = 1 << (31 - MAX_NUM_PARTS_IN_BITS);

/// Lists the meshes of a source.
struct MeshGatherer {
    // `std::visit` picks the overload by the pointer type that the variant holds. A null pointer
    // of that type still gets here, so each overload has to deal with null.
    void operator()(const Mesh* mesh) { take(mesh, "No mesh specified!"); }

    void operator()(const Surface* surface) {
        if (surface)
            take(surface->mesh.get(), "Surface is missing a mesh!");
        else
            report("No surface specified!");
    }

    void operator()(const Model* model) {
        if (!model || model->surfaces.isEmpty()) {
            report(model ? "A model has no surfaces!" : "No model specified!");
            return;
        }
        // Surfaces that share a mesh each add it, so its triangles then come out once per surface.
        for (const SharedPtr<Surface>& surface : model->surfaces) {
            if (surface)
                take(surface->mesh.get(), "A surface of the model is missing a mesh!");
            else
                report("A surface of the model is missing!");
        }
    }

    void take(const Mesh* mesh, const char* errorIfMissing) {
        if (mesh)
            meshes.add(mesh);
        else
            report(errorIfMissing);
    }

    void report(const char* error) const { logError(concat(errorPrefix, error)); }

    // Not copied: the callers pass string literals that end in a space.
    const char* errorPrefix;
    // Borrowed from the source, so the list must not outlive it.
    Array<const Mesh*> meshes;
};

void addTriangles(const Mesh& mesh, const Vector3& scale, btTriangleMesh& out) {
    const Array<Vector3>& positions = mesh.positions;
    bool allValid = mesh.indices.count() % 3 == 0;
    // With 7 indices `i` takes the values 0 and 3. At 6 the test 8 < 7 fails, so the leftover
    // index is never read and only `allValid` tells of it.
    for (uint32_t i = 0; i + 2 < mesh.indices.count(); i += 3) {
        const uint32_t a = mesh.indices[i], b = mesh.indices[i + 1], c = mesh.indices[i + 2];
        // If the largest of the three indices is in range, so are the others.
        if (std::max({a, b, c}) < positions.count())
            out.addTriangle(toBullet(positions[a] * scale), toBullet(positions[b] * scale),
                            toBullet(positions[c] * scale));
        else
            allValid = false;
    }
    // Logged once per mesh, however many of its triangles were dropped.
    if (!allValid)
        logError("Array index out of range!");
}

void gatherTriangles(const MeshSource& source, const Vector3& scale, const char* errorPrefix, btTriangleMesh& out) {
    MeshGatherer gatherer{errorPrefix, {}};
    // The visitor is passed as an lvalue, so the list that it fills is still here afterwards.
    std::visit(gatherer, source);

    // Each corner gets a vertex of its own.
    int corners = 0;
    for (const Mesh* mesh : gatherer.meshes)
        corners += static_cast<int>(mesh->indices.count());
    // Only capacity is reserved, so it does no harm that triangles which `addTriangles` will drop
    // are counted too.
    out.preallocateVertices(corners);
    out.preallocateIndices(corners);
    for (const Mesh* mesh : gatherer.meshes)
        addTriangles(*mesh, scale, out);
}

// Bullet's default stride is the size of a btVector3, so a packed array of them can be read as it
// is. The shape keeps its own copy of the points.
std::unique_ptr<btConvexHullShape> makeHull(const btVector3* points, int count) {
    return std::make_unique<btConvexHullShape>(reinterpret_cast<const btScalar*>(points), count);
}

std::unique_ptr<btConvexHullShape> buildHull(const MeshSource& source, const Vector3& scale) {
    btTriangleMesh triangles;
    gatherTriangles(source, scale, "Can't create convex hull geometry! ", triangles);
    if (triangles.getNumTriangles() == 0)
        return makeHull(nullptr, 0);

    const btConvexTriangleMeshShape whole(&triangles);
    btShapeHull reducer(&whole);
    // The points that btShapeHull samples already lie outside the triangles by the margin of 0.04,
    // and the finished hull adds its own 0.04 in collisions, which makes 0.08. After a failure
    // there are no vertices, and the result is an empty hull.
    if (!reducer.buildHull(whole.getMargin()))
        logError("Failed to build convex hull!");
    // `getVertexPointer` takes the address of the first element, so an empty result must not ask
    // for it.
    return makeHull(reducer.numVertices() > 0 ? reducer.getVertexPointer() : nullptr, reducer.numVertices());
}

// Takes the unscaled points, because scaled ones would bake the source's scaling into the copy.
std::unique_ptr<btConvexHullShape> copyHull(const btConvexHullShape& hull) {
    return makeHull(hull.getNumPoints() > 0 ? hull.getUnscaledPoints() : nullptr, hull.getNumPoints());
}

} // namespace

ConvexHullGeom::ConvexHullGeom(const Transform& offset) : Geom(makeHull(nullptr, 0), offset, HULL_MASS) {}

ConvexHullGeom::ConvexHullGeom(const MeshSource& source, const Transform& offset)
    : Geom(buildHull(source, offset.get_scale()), offset, HULL_MASS) {}

ConvexHullGeom::ConvexHullGeom(const ConvexHullGeom& source) : Geom(source, copyHull(source.hull())) {}

void ConvexHullGeom::addVertex(const Vector3& point, bool updateLocalAABB) {
    // Must be read before `addPoint`, after which the hull is no longer empty.
    const bool wasEmpty = isEmpty();
    hull().addPoint(toBullet(getOffset().transformPoint(point)), updateLocalAABB);
    // The first point changes `isEmpty`, so it is announced even without `updateLocalAABB`. In a
    // batch of 8 that sets the flag only for the last, `shapeChanged` runs for the first and the
    // eighth.
    if (wasEmpty || updateLocalAABB)
        shapeChanged();
}

uint32_t ConvexHullGeom::getNumberOfVertices() const {
    return static_cast<uint32_t>(hull().getNumPoints());
}

Vector3 ConvexHullGeom::getVertex(uint32_t index) const {
    if (index >= getNumberOfVertices()) {
        logError("Array index out of range!");
        return {};
    }
    return fromBullet(hull().getScaledPoint(static_cast<int>(index)));
}

std::array<Vector3, 2> ConvexHullGeom::getEdge(uint32_t index) const {
    const btVector3* points = hull().getUnscaledPoints();
    // With 4 points, edge 3 leads from point 3 back to point 0. Neighbours here are neighbours in
    // storage order, not on the hull's surface.
    return {fromBullet(points[index]), fromBullet(points[(index + 1) % getEdgeCount()])};
}

// The downcast holds because each constructor hands `Geom` a btConvexHullShape. A new constructor
// must do the same.
btConvexHullShape& ConvexHullGeom::hull() const {
    return static_cast<btConvexHullShape&>(getShape());
}

struct TriangleMeshGeom::Triangles {
    /// Bullet keeps the scaling of a plain mesh shape in the triangle data, where it would reach every copy.
    [[nodiscard]] std::unique_ptr<btCollisionShape> makeInstance() const {
        return std::make_unique<btScaledBvhTriangleMeshShape>(hierarchy.get(), btVector3(1, 1, 1));
    }

    // Declared before `hierarchy`, which points into it, and so destroyed after it.
    btTriangleMesh data;
    std::unique_ptr<btBvhTriangleMeshShape> hierarchy;
};

TriangleMeshGeom::TriangleMeshGeom(const MeshSource& source, const Transform& offset)
    : TriangleMeshGeom(buildTriangleMesh(source, offset.get_scale()), offset) {}

// The base is initialized first, so the parameter is still intact when `makeInstance` uses it; the
// move into the member comes later.
TriangleMeshGeom::TriangleMeshGeom(std::shared_ptr<Triangles> triangles, const Transform& offset)
    : Geom(triangles->makeInstance(), offset, NO_MASS), triangles(std::move(triangles)) {}

TriangleMeshGeom::TriangleMeshGeom(const TriangleMeshGeom& source)
    : Geom(source, source.triangles->makeInstance()), triangles(source.triangles) {}

TriangleMeshGeom::~TriangleMeshGeom() = default;

uint32_t TriangleMeshGeom::getTriangleCount() const {
    return static_cast<uint32_t>(triangles->data.getNumTriangles());
}

std::array<Vector3, 3> TriangleMeshGeom::getTriangle(uint32_t index) const {
    const btIndexedMesh& mesh = triangles->data.getIndexedMeshArray()[0];
    // `addTriangles` lets Bullet append three new corners per triangle without merging equal ones,
    // so triangle 2 has corners 6, 7 and 8.
    const btVector3* corners = reinterpret_cast<const btVector3*>(mesh.m_vertexBase) + size_t{3} * index;
    return {fromBullet(corners[0]), fromBullet(corners[1]), fromBullet(corners[2])};
}

std::shared_ptr<TriangleMeshGeom::Triangles> TriangleMeshGeom::buildTriangleMesh(const MeshSource& source,
                                                                                 const Vector3& scale) {
    // The hierarchy stores the address of `data`, so both live in one heap object that stays where
    // it is.
    auto built = std::make_shared<Triangles>();
    gatherTriangles(source, scale, "Can't create triangle mesh geometry! ", built->data);
    // Bullet uses 10 bits for parts, which leaves 1 << 21 = 2,097,152 triangles for the compressed
    // form. A larger mesh gets uncompressed nodes.
    const int count = built->data.getNumTriangles();
    // Bullet crashes on building a hierarchy over nothing.
    built->hierarchy =
        std::make_unique<btBvhTriangleMeshShape>(&built->data, count <= MAX_QUANTIZED_TRIANGLES, count > 0);
    return built;
}

} // namespace Zorvik
