#pragma once

#include "core/SharedPtr.h"
#include "scene/Entity.h"

namespace Zorvik {

class Scene;

/// Something that an emitter launches, and how many emissions it has left to live. Copies share the entity.
class Particle {
public:
    static constexpr uint32_t ENDLESS = UINT32_MAX;

    /// `pointRef` is told where the particle is, if that has no entity or one that isn't an object. It must outlive
    /// the particle and its copies.
    Particle(SharedPtr<Entity> entity, uint32_t energy, Vector3* pointRef = nullptr);

    /// Places the entity and sets it moving. An object enters `scene`.
    void spawn(Scene& scene, const Vector3& position, const Quaternion& rotation, const Vector3& velocity);

    /// Returns the energy that is left, or 1 if it is endless. Below 1 the particle is spent, and leaves its scene.
    int32_t age(uint32_t amount);

    void reset() { energy = initialEnergy; }

    /// Whether it goes back into the queue when it is spent.
    bool recycle = false;

private:
    class PointFollower;

    uint32_t energy;
    uint32_t initialEnergy;
    SharedPtr<Entity> entity;
    Vector3* pointRef;
    SharedPtr<PointFollower> follower;
};

} // namespace Zorvik
