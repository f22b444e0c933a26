/*
 * Collects keyframes that stand one time step apart and turns them into curves on demand. New
 * frames go through `addKeyFrame`, which also brings `totaltime` up to date, and a path is sampled
 * into such frames. Adding or removing keyframes doesn't touch the curves, so `build` has to run
 * afterwards for the change to play.
 */
#include "animation/ObjectAnimation.h"

#include "animation/Bezier.h"
#include "core/Log.h"

#include <algorithm>
#include <cmath>

namespace Zorvik {

namespace {

/// Nearly five hours at 60 frames a second.
constexpr float MAX_PATH_STEPS = 1 << 20;

// Converts both ways between rate and time step: 25 gives 0.04, and 0.04 gives 25. NaN fails the
// comparison and gives 0 as well.
float reciprocalOrZero(float value) {
    return value > 0.0f ? 1.0f / value : 0.0f;
}

} // namespace

ObjectAnimation::ObjectAnimation(const String& name, float frameRate)
    : Animation(name, name, ResourceType::ObjectAnimation) {
    set_framerate(frameRate);
}

ObjectKeyFrame* ObjectAnimation::getFrame(uint32_t index) {
    if (index >= keyframes.count()) {
        logError("Map index out of range!");
        return nullptr;
    }
    return &keyframes[index];
}

float ObjectAnimation::get_framerate() const {
    return reciprocalOrZero(timestep);
}

void ObjectAnimation::set_framerate(float frameRate) {
    timestep = reciprocalOrZero(frameRate);
    // The keyframes stay as they are, so the length changes with the rate: 5 of them last 4
    // seconds at a rate of 1, and 2 seconds at a rate of 2.
    updateTotalTime();
}

uint32_t ObjectAnimation::addFrame(const Vector3& position) {
    return addKeyFrame({Quaternion(), position}, UPDATE_POSITION);
}

uint32_t ObjectAnimation::addFrame(const Quaternion& rotation) {
    return addKeyFrame({rotation, Vector3::ZERO}, UPDATE_ROTATION);
}

uint32_t ObjectAnimation::addFrame(const Vector3& position, const Quaternion& rotation) {
    return addKeyFrame({rotation, position}, UPDATE_ALL);
}

template <class T>
void ObjectAnimation::addSteps(const T& from, const T& to, float seconds) {
    if (nearlyEqual(seconds, 0.0f))
        return;
    // At least one step, so that a very short way still gets both ends. With a time step of 0.1,
    // 0.34 seconds round to 3 steps, which make 4 keyframes.
    const float steps = timestep > 0.0f ? std::max(1.0f, std::round(seconds / timestep)) : 1.0f;
    // Checked before the first `addFrame`, so a path that is refused leaves the keyframes
    // untouched.
    if (steps > MAX_PATH_STEPS) {
        logError("ObjectAnimation: The path has too many frames!");
        return;
    }

    addFrame(from);
    if (seconds < 0.0f)
        return;
    for (uint32_t i = 1; i < static_cast<uint32_t>(steps); ++i)
        addFrame(bezier(static_cast<float>(i) / steps, from, to));
    addFrame(to);
}

void ObjectAnimation::addPath(const Vector3& from, const Vector3& to, float seconds) {
    addSteps(from, to, seconds);
}

void ObjectAnimation::addPath(const Quaternion& from, const Quaternion& to, float seconds) {
    addSteps(from.normalized(), to.normalized(), seconds);
}

void ObjectAnimation::removeFrame(uint32_t index) {
    if (index >= keyframes.count())
        return;
    std::move(keyframes.begin() + index + 1, keyframes.end(), keyframes.begin() + index);
    keyframes.removeAt(keyframes.count() - 1);
    if (keyframes.isEmpty())
        updateTotalTime();
}

bool ObjectAnimation::build(zInterpolationMethod method) {
    if (keyframes.isEmpty())
        return false;

    // A lone keyframe is built as linear whatever `method` says, though `interpolationmethod`
    // still records what was asked for.
    switch (keyframes.count() == 1 ? IM_LINEAR : method) {
    case IM_LINEAR: curves = straightCurves(keyframes.span()); break;
    case IM_CURVED_CONTROL: curves = controlledCurves(keyframes.span()); break;
    case IM_CURVED: curves = splineCurves(keyframes.span()); break;
    default: logError("Unknown object animation interpolation method!"); curves.clear();
    }
    interpolationmethod = method;
    return !curves.isEmpty();
}

uint32_t ObjectAnimation::addKeyFrame(const Transform& transform, UpdateType keyFlags) {
    const uint32_t index = keyframes.add({{}, transform, keyFlags});
    updateTotalTime();
    return index;
}

void ObjectAnimation::updateTotalTime() {
    const uint32_t count = keyframes.count();
    // Keyframes bound the steps, so 5 of them span 4. A lone one counts a whole step, as a
    // controller doesn't play a length of 0.
    totaltime = static_cast<float>(count > 1 ? count - 1 : count) * timestep;
}

} // namespace Zorvik
