/*
 * Builds wireframes of bounding spheres, physics geometries, volumes and skeletons, one mesh for
 * each kind. `beginFrame` reads the switches and creates a mesh for each kind that is on; from
 * then on a mesh that isn't null is what marks a kind as on. The `add` methods write points in the
 * world's frame and index pairs into these meshes, and `submit` wraps those that aren't empty in
 * unlit surfaces and hands them to the `DrawingState`. Shapes with a mesh of their own are drawn
 * by the edges of its triangles, the others by fixed tables of edges.
 */
#include "render/DebugInfo.h"

#include "animation/Skeleton.h"
#include "core/shapes/Box.h"
#include "core/shapes/Convex.h"
#include "core/shapes/Sphere.h"
#include "physics/MeshGeoms.h"
#include "physics/PrimitiveGeoms.h"
#include "physics/Proxy.h"
#include "physics/Ragdoll.h"
#include "render/DrawingState.h"

namespace Zorvik {

namespace {

constexpr uint32_t SPHERE_COMPLEXITY = 3;
constexpr uint32_t CAPSULE_COMPLEXITY = 3;
constexpr uint32_t CYLINDER_COMPLEXITY = 15;
constexpr uint32_t CONE_COMPLEXITY = 20;

/// Lifts a wireframe out of a surface of the same size.
constexpr float JUST_OUTSIDE = 1.002f;

// Pairs of vertex numbers.
constexpr uint32_t SINGLE_EDGE[] = {0, 1};
// Four edges round one face, four round the opposite one, and four that join them. This table and
// the next differ in the joining edges, because `cubeMesh` and `Box::getCorners` number their
// corners differently: corner 0 is joined to 7 here, but to 4 there.
constexpr uint32_t CUBE_MESH_EDGES[] = {0, 1, 1, 2, 2, 3, 3, 0, 4, 5, 5, 6, 6, 7, 7, 4, 0, 7, 1, 6, 2, 5, 3, 4};
constexpr uint32_t BOX_CORNER_EDGES[] = {0, 1, 1, 2, 2, 3, 3, 0, 4, 5, 5, 6, 6, 7, 7, 4, 0, 4, 1, 7, 2, 6, 3, 5};
// Vertex 0 is the tip, and 1 to 4 go round the base.
constexpr uint32_t PYRAMID_EDGES[] = {0, 1, 0, 2, 0, 3, 0, 4, 1, 2, 2, 3, 3, 4, 4, 1};

// The color is a reference, so it must name an object that lives as long as the table, as the
// constants of `Color` do. Bones and joints have the same switch and are therefore on or off
// together.
struct Style {
    bool DebugInfo::*isOn;
    const Color& color;
    PrimitiveType primitiveType;
};

/// By `DebugInfo::Kind`.
const Style STYLES[] = {
    {&DebugInfo::boundingvolumes, Color::BLUE, PrimitiveType::Lines},
    {&DebugInfo::proxies, Color::RED, PrimitiveType::Lines},
    {&DebugInfo::collectVolumes, Color::PURPLE, PrimitiveType::Lines},
    {&DebugInfo::skeletons, Color::GREEN, PrimitiveType::Lines},
    {&DebugInfo::skeletons, Color::MAGENTA, PrimitiveType::Points},
};

/// Returns the number of the first one.
uint32_t addVertices(Mesh& target, std::span<const Vector3> points, const Transform& placement) {
    const uint32_t first = target.positions.count();
    for (const Vector3& point : points)
        target.positions.add(placement.transformPoint(point));
    return first;
}

// The edges count from the first of `points`. If the mesh holds 8 vertices already, the pair 0, 1
// is stored as 8, 9. The numbers aren't checked, so each must be less than the number of points.
void addEdges(Mesh& target, std::span<const Vector3> points, std::span<const uint32_t> edges,
              const Transform& placement = Transform::IDENTITY) {
    const uint32_t first = addVertices(target, points, placement);
    for (const uint32_t index : edges)
        target.indices.add(first + index);
}

void addTriangleEdges(Mesh& target, std::span<const Vector3> points, std::span<const uint32_t> triangles,
                      const Transform& placement = Transform::IDENTITY) {
    const uint32_t first = addVertices(target, points, placement);
    for (size_t i = 0; i + 2 < triangles.size(); i += 3)
        for (const size_t corner : {0, 1, 1, 2, 2, 0})
            target.indices.add(first + triangles[i + corner]);
}

void addWireframe(Mesh& target, const Mesh& solid, const Transform& placement) {
    addTriangleEdges(target, solid.positions, solid.indices, placement);
}

// Adds one color for each of the two vertices, so that colors and positions stay in step. A mesh
// filled through this function should get its vertices from nowhere else.
void addSegment(Mesh& target, const Vector3& from, const Vector3& to, const Color& color) {
    addEdges(target, std::array{from, to}, SINGLE_EDGE);
    target.colors.add(color);
    target.colors.add(color);
}

// Takes the transform by value, so the caller's own stays as it was.
Transform scaled(Transform placement, const Vector3& factors) {
    placement.applyScale(factors);
    return placement;
}

// One mesh is built at the first call and then serves every sphere, with the radius applied as a
// scale. It is shared, so it must not be changed.
void addSphere(Mesh& target, float radius, const Transform& placement) {
    static const SharedPtr<Mesh> unitSphere = Mesh::createSphere(SPHERE_COMPLEXITY);
    addWireframe(target, *unitSphere, scaled(placement, Vector3::ONE * radius));
}

// Unlike a sphere, these can't share one mesh that is scaled to size: stretching a capsule to
// another length would also stretch its round caps. The mesh is only needed until its edges have
// been copied.
void addCapsuleOrCylinder(Mesh& target, const AxialGeom& geom, const Transform& placement) {
    const SharedPtr<Mesh> solid = geom.typeFromShape() == GT_CAPSULE
                                      ? Mesh::createCapsule(geom.getRadius(), geom.getLength(), CAPSULE_COMPLEXITY)
                                      : Mesh::createCylinder(geom.getRadius(), geom.getLength(), CYLINDER_COMPLEXITY);
    addWireframe(target, *solid, scaled(placement, Vector3::ONE * JUST_OUTSIDE));
}

void addCone(Mesh& target, const AxialGeom& geom, const Transform& placement) {
    // A colliding cone stays round and the right way up, however it is scaled.
    const Vector3 scaling = placement.get_scale().abs();
    // The mean of the two scales across the axis keeps the cone round. With radius 1, length 2 and
    // scale (2, 3, 4), the radius is 1 * (2 + 4) / 2 = 3 and the height 2 * 3 = 6.
    const float radius = geom.getRadius() * (scaling.x + scaling.z) / 2.0f;
    const float height = geom.getLength() * scaling.y;

    // The mesh opens along +Y from its origin. The geometry points along +Y and has its origin in the middle.
    const Transform apex(Quaternion(Vector3::UNIT_Z, PI), {0.0f, height / 2.0f, 0.0f});
    // Half a turn about Z makes the cone open downwards, and the shift by half the height centers
    // it: at height 6 the tip is at y = 3 and the base at y = -3. The outer transform leaves out
    // the scale, which is in the radius and height already.
    addWireframe(target, *Mesh::createCone(radius, height, CONE_COMPLEXITY),
                 Transform(placement.get_quaternion(), placement.get_position()) * apex);
}

// Each edge brings its own two vertices, so corners where edges meet are stored several times.
void addConvexHull(Mesh& target, const ConvexHullGeom& hull, const Transform& placement) {
    for (uint32_t i = 0; i < hull.getEdgeCount(); ++i)
        addEdges(target, hull.getEdge(i), SINGLE_EDGE, placement);
}

/// `placement` holds the geometry's scaling.
void addGeom(Mesh& target, const Geom& geom, const Transform& placement) {
    // The type decides which class the geometry is cast to, so a new case must name the class that
    // reports that type.
    switch (geom.typeFromShape()) {
    case GT_BOX:
        addEdges(target, cubeMesh()->positions, CUBE_MESH_EDGES,
                 scaled(placement, static_cast<const BoxGeom&>(geom).getSize()));
        break;
    case GT_SPHERE: addSphere(target, static_cast<const SphereGeom&>(geom).getRadius(), placement); break;
    case GT_CAPSULE:
    case GT_CYLINDER: addCapsuleOrCylinder(target, static_cast<const AxialGeom&>(geom), placement); break;
    case GT_CONE: addCone(target, static_cast<const AxialGeom&>(geom), placement); break;
    case GT_CONVEXHULL: addConvexHull(target, static_cast<const ConvexHullGeom&>(geom), placement); break;
    default: break;
    }
}

// The material has neither shaders nor textures. Being emissive, it gets those of `UnlitMat` in
// `DefaultMaterials::choose`. Nothing else owns the new surface, so the caller has to keep it.
SharedPtr<Surface> surfaceOf(const SharedPtr<Mesh>& mesh, const Style& style) {
    const auto material = makeShared<Material>(MT_OPAQUE);
    material->set_mode(DM_EMISSIVE);
    material->color = style.color;

    auto surface = makeShared<Surface>(style.primitiveType);
    surface->setMesh(mesh);
    surface->setMaterial(material);
    return surface;
}

} // namespace

// A switch that is changed after this call has no effect until the next one.
void DebugInfo::beginFrame() {
    // The meshes are new ones, since the last frame's may still be drawn and an uploaded mesh doesn't change.
    for (uint32_t kind = 0; kind < KIND_COUNT; ++kind)
        meshes[kind] = this->*STYLES[kind].isOn ? makeShared<Mesh>() : nullptr;
}

void DebugInfo::addObject(Object& object) {
    if (meshes[PROXIES]) {
        addProxy(object);
        if (const Ragdoll* ragdoll = object.get_ragdoll())
            for (uint32_t i = 0; i < ragdoll->getBoneCount(); ++i)
                addProxy(*ragdoll->getBone(i));
    }
    // Checking the bones is enough, since `JOINTS` has the same switch.
    if (meshes[BONES] && object.get_skeleton())
        addSkeleton(*object.get_skeleton());

    const Shape* bounds = object.getBoundingShape();
    if (meshes[BOUNDING_VOLUMES] && bounds && bounds->getType() == ShapeType::Sphere) {
        const auto& sphere = static_cast<const Sphere&>(*bounds);
        addSphere(*meshes[BOUNDING_VOLUMES], sphere.getRadius(), {Quaternion(), sphere.getCenter()});
    }
}

void DebugInfo::addVolume(const Shape& volume) {
    Mesh* target = meshes[COLLECT_VOLUMES].get();
    if (!target)
        return;

    // Three cases: a box has its own corner table, a plain `Convex` brings its triangles, and any
    // other class derived from `Convex` is drawn as a pyramid. Such a class must give at least
    // five vertices, with the tip first.
    const auto* convex = dynamic_cast<const Convex*>(&volume);
    if (volume.getType() == ShapeType::Box)
        addEdges(*target, static_cast<const Box&>(volume).getCorners(), BOX_CORNER_EDGES);
    else if (volume.getType() == ShapeType::Convex)
        addTriangleEdges(*target, convex->getWorldVertices(), convex->getIndices());
    else if (convex)
        addEdges(*target, convex->getWorldVertices(), PYRAMID_EDGES);
}

void DebugInfo::submit(RenderList& list, DrawingState& state) {
    // One object record without a transform of its own serves all kinds, as the points are in the
    // world's frame.
    auto* world = state.scope.create<RenderObject>();
    for (uint32_t kind = 0; kind < KIND_COUNT; ++kind) {
        if (!meshes[kind] || meshes[kind]->positions.isEmpty())
            continue;
        auto* record = state.scope.create<RenderSurface>();
        // The pending entry only points to the surface, so `keep` has to hold it until the state
        // is cleared.
        state.addPending(*record, state.keep(surfaceOf(meshes[kind], STYLES[kind])));
        list.add({world, record});
    }
}

// The caller must have checked that the `PROXIES` mesh exists.
void DebugInfo::addProxy(const Entity& entity) {
    const Proxy* proxy = entity.get_proxy();
    if (!proxy)
        return;

    // The entity's scale is in the geometries' offsets and scalings already.
    const Transform frame(entity.get_quaternion(), entity.get_position());
    for (const SharedPtr<Geom>& geom : proxy->getGeoms()) {
        Transform placement = frame * geom->getOffset();
        // Replaces whatever scale the product has by the geometry's own.
        placement.setScale(geom->getScaling());
        addGeom(*meshes[PROXIES], *geom, placement);
    }
}

// Draws a line from each bone's parent to the bone; a root has no parent and gets none. A chain of
// three bones gives two such lines and a third, one unit long, that starts at the last bone. A
// skeleton with a single bone gets only that one, and an empty skeleton nothing.
void DebugInfo::addSkeleton(const Skeleton& skeleton) {
    const SkelBone* bone = nullptr;
    for (uint32_t i = 0; i < skeleton.getBoneCount(); ++i) {
        bone = skeleton.getBone(i);
        if (!bone->getParent())
            continue;
        const Vector3 from = bone->getParent()->get_position() + skeletonOffset;
        const Vector3 to = bone->get_position() + skeletonOffset;
        addSegment(*meshes[BONES], from, to, Color::GREEN);
        // This mesh is drawn as points, so the same two vertices mark the joints at both ends of
        // the bone.
        addSegment(*meshes[JOINTS], from, to, Color::RED);
    }
    if (!bone)
        return;

    // No child shows which way the last bone points, so its X axis does.
    const Vector3 tip = bone->get_position() + skeletonOffset;
    addSegment(*meshes[BONES], tip, tip + bone->get_quaternion().rotVector3(Vector3::UNIT_X), Color::GREEN);
}

} // namespace Zorvik
