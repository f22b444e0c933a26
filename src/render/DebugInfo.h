#pragma once

#include "render/RenderRecords.h"

#include <array>

namespace Zorvik {

class DrawingState;
class Skeleton;

/// Draws unlit lines and points over what a camera sees. They are built anew for each frame, and whatever stands in
/// front of them hides them. Cameras may share one. Script thread only.
class DebugInfo : public zRefBase {
public:
    /// In the order in which they are drawn.
    enum Kind { BOUNDING_VOLUMES, PROXIES, COLLECT_VOLUMES, BONES, JOINTS, KIND_COUNT };

    // A camera's collection calls these in this order.
    void beginFrame();
    void addObject(Object& object);
    /// Takes boxes and polyhedra, and ignores other shapes.
    void addVolume(const Shape& volume);
    void submit(RenderList& list, DrawingState& state);

    /// What has been added since `beginFrame`, in the world's frame. Null for a kind that was off then.
    [[nodiscard]] const Mesh* getMesh(Kind kind) const { return meshes[kind].get(); }

    bool skeletons = false;       ///< Green bones, with magenta points for the joints.
    bool boundingvolumes = false; ///< Blue. Only spheres are drawn.
    bool proxies = false;         ///< Red. Planes and triangle meshes are not drawn.
    bool collectVolumes = false;  ///< Purple: the volumes in which shadow casters are looked for.
    Vector3 skeletonOffset;       ///< Moves the skeletons out of the meshes that would hide them.

    // Scripts set these two, but they have no effect.
    bool ragdollCenterOfMass = false;
    SharedPtr<Material> defaultMat;

private:
    void addProxy(const Entity& entity);
    void addSkeleton(const Skeleton& skeleton);

    std::array<SharedPtr<Mesh>, KIND_COUNT> meshes;
};

} // namespace Zorvik
