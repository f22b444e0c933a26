#pragma once

#include "core/String.h"
#include "loaders/fbx/imported/Affine.h"

#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

namespace Zorvik {

struct ImportedNode;

/// Times are whole ticks, and a frame is a whole number of them, so counting frames loses none to rounding.
constexpr int64_t TICKS_PER_SECOND = 46'186'158'000;
/// The rate at which animations are sampled, whatever rate they were made at.
constexpr int64_t FRAMES_PER_SECOND = 30;
constexpr int64_t TICKS_PER_FRAME = TICKS_PER_SECOND / FRAMES_PER_SECOND;
/// Stacks lie within this many ticks of 0, which leaves room to add and subtract their times.
constexpr int64_t MAX_TICKS = int64_t{1} << 61;

/// One number over time. It stays level before its first key and after its last.
struct AnimationCurve {
    enum class Interpolation : uint8_t { Constant, ConstantNext, Linear, Cubic };

    /// Everything but the time and the value describes the stretch up to the next key.
    struct Key {
        static constexpr float EVEN_WEIGHT = 1.0f / 3.0f;

        int64_t time = 0;
        float value = 0.0f;
        Interpolation interpolation = Interpolation::Linear;
        float startSlope = 0.0f; ///< Per second.
        float endSlope = 0.0f;
        float startWeight = EVEN_WEIGHT; ///< How far into the stretch the tangent reaches.
        float endWeight = EVEN_WEIGHT;
    };

    /// Needs a key.
    [[nodiscard]] double valueAt(int64_t time) const;

    std::vector<Key> keys;
    String refusal; ///< Why the curve's keys could not be read, which leaves it without any.
};

/// What can be animated of a node: its translation, its Euler angles in degrees and its scaling.
enum NodeProperty { NP_TRANSLATION, NP_ROTATION, NP_SCALING, NP_COUNT };
using NodeValues = std::array<Double3, NP_COUNT>;

/// How a node takes on its parent's rotation and scaling. The values are those of FBX files.
enum class Inheritance {
    RrSs, ///< The parent's scaling (and shear) acts after the node's own rotation.
    RSrs, ///< The parent's whole transform acts after the node's: a plain product.
    Rrs,  ///< As `RrSs`, but without the parent's own scaling.
};

/// Where a node is, and its own scaling, which children that inherit `Rrs` take out again.
struct Placement {
    Affine global;
    Double3 scaling = {1, 1, 1};
};

/// How a node's properties make its local transform.
struct NodeRig {
    [[nodiscard]] Affine compose(const NodeValues& values) const;

    /// Where the node is, by its inheritance, when its parent is at `parent`. The one rule that places every node that
    /// has a rig; with `RSrs` that is `parent.global * compose(values)`.
    [[nodiscard]] Affine placeUnder(const Placement& parent, const NodeValues& values) const;

    NodeValues rest = {{{0, 0, 0}, {0, 0, 0}, {1, 1, 1}}};
    RotationOrder order = RotationOrder::XYZ;
    Inheritance inheritance = Inheritance::RSrs;
    // The fixed factors round the translation, the rotation and the scaling, from left to right.
    Affine frame;
    Affine beforeRotation;
    Affine beforeScaling;
    Affine afterScaling;
};

/// What one layer does to one node.
struct NodeTrack {
    struct Channel {
        const AnimationCurve* curve = nullptr;
        std::optional<double> constant; ///< Holds where there is no curve.
    };
    struct OrientationKey {
        int64_t time;
        Quaternion orientation;
    };

    std::array<std::array<Channel, 3>, NP_COUNT> channels;
    /// For formats that don't animate angles. These keys take the place of the whole rig but its frame.
    std::vector<OrientationKey> orientations;
};

struct AnimationLayer {
    double weight = 1.0;
    bool overrides = false; ///< Whether it blends towards its values instead of adding them.
    std::unordered_map<const ImportedNode*, NodeTrack> tracks;
};

/// One clip. The first layer is its base, and counts in full.
struct AnimationStack {
    String name;
    int64_t start = 0;
    int64_t stop = 0;
    std::vector<AnimationLayer> layers;
    String refusal; ///< Why the stack can't be played: a curve of it that could not be read.
};

/// All that a stack does to one node.
class NodeMotion {
public:
    NodeMotion(const AnimationStack& stack, const ImportedNode& node);

    /// Whether any layer has a curve for the node itself.
    [[nodiscard]] bool isAnimated() const { return animated; }
    [[nodiscard]] size_t getLayerCount() const { return contributions.size(); }

    /// Relative to the parent. A rig that doesn't inherit `RSrs` is only there relative to where its parent is, so for
    /// one of those this holds only at rest under a parent at rest: use `placeAt`.
    [[nodiscard]] Affine localAt(int64_t time) const;

    /// Where the node is at `time` when its parent is at `parent`.
    [[nodiscard]] Placement placeAt(int64_t time, const Placement& parent) const;

private:
    struct Contribution {
        const NodeTrack* track;
        double weight;
        bool overrides;

        void applyTo(NodeValues& values, int64_t time) const;
    };

    [[nodiscard]] NodeValues valuesAt(int64_t time) const;
    /// Needs `animated`.
    [[nodiscard]] Affine localFrom(const NodeValues& values, int64_t time) const;

    const ImportedNode& node;
    std::vector<Contribution> contributions;
    bool animated = false;
};

} // namespace Zorvik
