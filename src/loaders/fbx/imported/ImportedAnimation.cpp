#include "loaders/fbx/imported/ImportedAnimation.h"

#include "loaders/fbx/imported/ImportedScene.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Zorvik {
namespace {

/// The keys on either side of a time, which are one and the same outside the keys' range.
template <class Key>
struct Stretch {
    Stretch(const std::vector<Key>& keys, int64_t time) {
        const auto next = std::partition_point(keys.begin(), keys.end(), [=](const Key& k) { return k.time <= time; });
        from = next == keys.begin() ? &*next : &next[-1];
        to = next == keys.end() ? from : &*next;
        ticks = static_cast<double>(to->time) - static_cast<double>(from->time);
        if (ticks > 0.0)
            fraction = (static_cast<double>(time) - static_cast<double>(from->time)) / ticks;
    }

    const Key* from;
    const Key* to;
    double ticks;
    double fraction = 0.0;
};

double bezier(double p0, double p1, double p2, double p3, double t) {
    const double s = 1.0 - t;
    return s * s * (s * p0 + 3.0 * t * p1) + t * t * (3.0 * s * p2 + t * p3);
}

/// With tangents of uneven weight, time is itself a cubic in the curve's parameter, whose control points 0, `start`,
/// 1 - `end` and 1 rise with it when the weights are at most 1. Newton's steps stay within a bracket that halves
/// wherever a step would leave it, so that they converge even where the cubic is flat.
double parameterAt(double fraction, float start, float end) {
    if (start == AnimationCurve::Key::EVEN_WEIGHT && end == AnimationCurve::Key::EVEN_WEIGHT)
        return fraction;
    constexpr int MAX_STEPS = 24;
    constexpr double CLOSE_ENOUGH = 1e-12;
    const double p1 = start;
    const double p2 = 1.0 - end;
    double low = 0.0;
    double high = 1.0;
    double u = fraction;
    for (int step = 0; step < MAX_STEPS; ++step) {
        const double s = 1.0 - u;
        const double error = bezier(0.0, p1, p2, 1.0, u) - fraction;
        if (std::abs(error) < CLOSE_ENOUGH)
            break;
        (error < 0.0 ? low : high) = u;
        const double slope = 3.0 * (s * s * p1 + 2.0 * s * u * (p2 - p1) + u * u * (1.0 - p2));
        const double next = slope > 0.0 ? u - error / slope : low - 1.0;
        u = next > low && next < high ? next : (low + high) / 2.0;
    }
    return u;
}

bool hasCurve(const NodeTrack& track) {
    for (const auto& property : track.channels)
        for (const NodeTrack::Channel& channel : property)
            if (channel.curve)
                return true;
    return !track.orientations.empty();
}

/// Everything of a local transform but its frame: T Roff Rp Rpre R Rpost^-1 Rp^-1 Soff Sp S Sp^-1.
Affine ownTransform(const NodeRig& rig, const NodeValues& values, const Affine& turn) {
    return (turn.scaledBy(values[NP_SCALING]) * rig.afterScaling).movedBy(values[NP_TRANSLATION]);
}

/// Roff Rp Rpre R Rpost^-1 Rp^-1 Soff Sp.
Affine turnOf(const NodeRig& rig, const NodeValues& values) {
    return rig.beforeRotation * Affine::rotation(values[NP_ROTATION], rig.order) * rig.beforeScaling;
}

} // namespace

double AnimationCurve::valueAt(int64_t time) const {
    const Stretch stretch(keys, time);
    const Key& from = *stretch.from;
    const double start = from.value;
    const double end = stretch.to->value;
    // A key that takes the next one's value steps to it at its own time.
    if (from.interpolation == Interpolation::ConstantNext && time >= from.time)
        return end;
    if (stretch.fraction == 0.0)
        return start;

    switch (from.interpolation) {
    case Interpolation::Constant: return start;
    case Interpolation::ConstantNext: return end;
    case Interpolation::Linear: return std::lerp(start, end, stretch.fraction);
    case Interpolation::Cubic: break;
    }
    const double seconds = stretch.ticks / TICKS_PER_SECOND;
    // Over a long stretch, slopes as steep as a float holds reach far beyond what one holds, as the values may not.
    constexpr double LARGEST = std::numeric_limits<float>::max();
    return std::clamp(bezier(start, start + seconds * from.startWeight * from.startSlope,
                             end - seconds * from.endWeight * from.endSlope, end,
                             parameterAt(stretch.fraction, from.startWeight, from.endWeight)),
                      -LARGEST, LARGEST);
}

Affine NodeRig::compose(const NodeValues& values) const {
    return frame * ownTransform(*this, values, turnOf(*this, values));
}

Affine NodeRig::placeUnder(const Placement& parent, const NodeValues& values) const {
    const Affine turn = turnOf(*this, values);
    // The translation, pivots and offsets always go through the parent's whole transform.
    const Affine parentFrame = parent.global * frame;
    Affine global = parentFrame * ownTransform(*this, values, turn);
    if (inheritance == Inheritance::RSrs)
        return global;

    // The frame of the root's children is the conversion to the engine's axes and unit, which stands for the parent
    // that they have in the file. Being a turn and an even scaling, it comes out of the rule as a factor in front.
    const Affine parentLinear = parentFrame.linear();
    const Affine parentTurn = parentLinear.orientation();
    Affine parentScaling = parentTurn.transposed() * parentLinear;
    if (inheritance == Inheritance::Rrs) {
        // A parent scaled to nothing leaves nothing on that axis to take out.
        Double3 undo;
        for (size_t axis = 0; axis < 3; ++axis)
            undo[axis] = std::isnormal(parent.scaling[axis]) ? 1.0 / parent.scaling[axis] : 1.0;
        parentScaling = parentScaling.scaledBy(undo);
    }
    global.axes = (parentTurn * turn.linear() * parentScaling).scaledBy(values[NP_SCALING]).axes;
    return global;
}

NodeMotion::NodeMotion(const AnimationStack& stack, const ImportedNode& node) : node(node) {
    for (const AnimationLayer& layer : stack.layers) {
        const auto found = layer.tracks.find(&node);
        if (found == layer.tracks.end())
            continue;
        const bool isBase = &layer == &stack.layers.front();
        contributions.push_back({&found->second, isBase ? 1.0 : layer.weight, isBase || layer.overrides});
        animated = animated || hasCurve(found->second);
    }
}

void NodeMotion::Contribution::applyTo(NodeValues& values, int64_t time) const {
    for (size_t property = 0; property < NP_COUNT; ++property) {
        for (size_t axis = 0; axis < 3; ++axis) {
            const NodeTrack::Channel& channel = track->channels[property][axis];
            if (!channel.curve && !channel.constant)
                continue;
            const double own = channel.curve ? channel.curve->valueAt(time) : *channel.constant;
            double& value = values[property][axis];
            if (overrides)
                value = std::lerp(value, own, weight);
            else if (property == NP_SCALING)
                value *= std::lerp(1.0, own, weight);
            else
                value += own * weight;
        }
    }
}

NodeValues NodeMotion::valuesAt(int64_t time) const {
    NodeValues values = node.rig.rest;
    if (animated)
        for (const Contribution& contribution : contributions)
            contribution.applyTo(values, time);
    return values;
}

Placement NodeMotion::placeAt(int64_t time, const Placement& parent) const {
    // An imported matrix has no properties to place it by, but it never inherits other than `RSrs`.
    if (!animated && node.rig.inheritance == Inheritance::RSrs)
        return {parent.global * node.local, node.rig.rest[NP_SCALING]};
    const NodeValues values = valuesAt(time);
    if (node.rig.inheritance == Inheritance::RSrs)
        return {parent.global * localFrom(values, time), values[NP_SCALING]};
    return {node.rig.placeUnder(parent, values), values[NP_SCALING]};
}

Affine NodeMotion::localAt(int64_t time) const {
    return animated ? localFrom(valuesAt(time), time) : node.local;
}

Affine NodeMotion::localFrom(const NodeValues& values, int64_t time) const {
    const std::vector<NodeTrack::OrientationKey>& orientations = contributions.front().track->orientations;
    if (orientations.empty())
        return node.rig.compose(values);
    const Stretch stretch(orientations, time);
    const Quaternion orientation =
        stretch.from->orientation.slerp(stretch.to->orientation, static_cast<float>(stretch.fraction));
    return node.rig.frame * Affine::translation(values[NP_TRANSLATION]) * Affine::rotation(orientation) *
           Affine::scaling(values[NP_SCALING]);
}

} // namespace Zorvik
