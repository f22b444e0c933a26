#pragma once

#include "animation/Particle.h"
#include "core/Array.h"
#include "core/math/Vector2.h"
#include "scene/Object.h"

#include <deque>
#include <random>

namespace Zorvik {

/// Where particles appear. A line runs along the emitter's X axis and a plane spans X and Z; both are of size 1.
enum zEmitterType : uint32_t {
    EMT_UNKNOWN = 0, ///< Turns into `EMT_POINT` with the first particle.
    EMT_POINT = 1,
    EMT_LINE = 2,
    EMT_PLANE = 3,
};

/// How a pair of parameters is read.
enum zEmitterDistribution : uint32_t {
    EMD_UNKNOWN = 0, ///< Always 0.
    EMD_NORMAL = 1,  ///< The mean and the standard deviation.
    EMD_UNIFORM = 2, ///< The lower and the upper bound.
};

/// Launches clones of other objects along its +Y axis. Only a particle with a physics proxy flies; any other stays
/// where it appeared. Every emitter draws the same sequence of random numbers.
class Emitter : public Object {
public:
    Emitter() : Object(OT_EMITTER) {}

    /// A new emitter of type `OT_DEFAULT`, which has nothing of this one.
    [[nodiscard]] Object* clone() const override;

    /// Queues clones of `object`. Each lives for `energy` calls of `emit`, the one that launches it included, or for
    /// ever with -1.
    void addObjects(const Object* object, uint32_t count, int32_t energy = -1);

    /// Launches up to `count` particles from the queue and then ages all that are alive. With `recycle` these go back
    /// into the queue when they are spent. Does nothing outside a scene.
    void emit(uint32_t count = 1, bool recycle = false);

    /// Shuffles the queue.
    void randomize();

    /// With `max` 0 the speed is always `min`.
    void setVelocity(float min, float max = 0.0f, zEmitterDistribution distribution = EMD_UNIFORM);

    /// The x components are the parameters of the angle away from +Y, the y components those of the angle round it.
    /// Given `EMD_UNKNOWN`, the second distribution is the same as the first, here and in `setSpawnDistribution`.
    void setSpread(const Vector2& first, const Vector2& second, zEmitterDistribution polar = EMD_UNIFORM,
                   zEmitterDistribution azimuth = EMD_UNKNOWN);

    void setSpawnDistribution(zEmitterDistribution alongX, zEmitterDistribution alongZ = EMD_UNKNOWN);

    zEmitterType type = EMT_UNKNOWN;

private:
    struct RandomValue {
        float draw(std::mt19937& source);

        zEmitterDistribution distribution = EMD_UNKNOWN;
        float first = 0.0f;
        float second = 0.0f;
        std::normal_distribution<float> unitNormal{};
    };

    explicit Emitter(Type objectType) : Object(objectType) {}

    [[nodiscard]] static RandomValue spawnOffset(zEmitterDistribution distribution);

    void spawnParticle(Particle& particle, Scene& scene);
    void ageParticles();
    [[nodiscard]] Vector3 drawDirection();
    [[nodiscard]] Vector3 drawOffset();

    RandomValue speed;
    RandomValue polarAngle;
    RandomValue azimuthAngle;
    RandomValue offsetX = spawnOffset(EMD_UNIFORM);
    RandomValue offsetZ = spawnOffset(EMD_UNIFORM);
    std::mt19937 generator{std::mt19937::default_seed};
    std::deque<Particle> waiting;
    Array<Particle> particles;
};

} // namespace Zorvik
