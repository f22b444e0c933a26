#pragma once

#include "core/Observable.h"
#include "core/math/Transform.h"

namespace Zorvik {

class Blender;
class Entity;
class Proxy;

/// Carries root motion over to an object. A dynamic body is steered by a force and a torque, so that it still
/// collides; any other object gets the velocities that reach the desired pose in one step.
class EntityController {
public:
    /// Forgets the way so far: the object stands at `pose`.
    void placeAt(const Transform& pose) { current = previous = pose; }

    /// Steers `object` towards the blender's target, in every part that the blender has driven since the last
    /// `reset`: a paused animation holds the object where it is. `dt` is in seconds.
    void update(Entity& object, const Blender& blender, float dt);

    /// The pose between those of the last two updates, with a scale of 1.
    [[nodiscard]] Transform interpolate(float alpha) const;

    /// Brings what was steered to a stop, and becomes inactive.
    void reset(Entity& object);

    /// `update` does nothing unless this is set.
    bool active = false;

    // These tune the steering of a dynamic body. With all gains at 0 it is driven straight at the desired pose.
    float maxforce = MAX_ZFLOAT;
    float maxtorque = MAX_ZFLOAT;
    float posProportionalGain = 0.0f;
    float posIntegralGain = 0.0f;
    float posDifferentialGain = 0.0f;
    float ornProportionalGain = 0.0f;
    float ornIntegralGain = 0.0f;
    float ornDifferentialGain = 0.0f;

private:
    void drivePosition(Entity& object, const Vector3& desired, float dt);
    void driveRotation(Entity& object, const Quaternion& desired, float dt);
    void pushTowards(Proxy& body, const Vector3& desired, float dt);
    void twistTowards(Proxy& body, const Quaternion& desired, float dt);

    /// What a PID controller remembers. Its error is how far the body is from where it was told to go a step ago.
    template <class T>
    struct Pid {
        [[nodiscard]] T correct(const T& desired, const T& measured, float proportionalGain, float integralGain,
                                float differentialGain, float dt);

        T prevDesired;
        T prevError;
        T integral;
    };

    Transform current;
    Transform previous;
    Pid<Vector3> positionPid;
    /// Takes quaternions as plain vectors. All three start as the identity.
    Pid<Vector4> rotationPid{Quaternion(), Quaternion(), Quaternion()};
    Observable::UpdateType driven = 0; ///< The parts that were steered since the last `reset`.
};

} // namespace Zorvik
