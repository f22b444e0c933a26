#pragma once

#include "loaders/fbx/file/FBXRecord.h"
#include "loaders/fbx/imported/ImportedAnimation.h"

#include <cstdint>
#include <vector>

// The keys of animation curves as FBX 7 describes them, which FBX 6 keys are told in as well, and the curve that they
// make. A curve's slopes are worked out here once, so that sampling it is no more than solving one cubic.

namespace Zorvik {

/// The bits of a key's `KeyAttrFlags`.
namespace KeyFlags {
constexpr int32_t CONSTANT = 0x2;
constexpr int32_t LINEAR = 0x4;
constexpr int32_t CUBIC = 0x8;
constexpr int32_t CONSTANT_NEXT = 0x100; ///< With `CONSTANT`: the stretch holds the next key's value.
// With `CUBIC`, where the slopes come from: a cubic key with neither of these has automatic slopes.
constexpr int32_t TENSION_CONTINUITY_BIAS = 0x200;
constexpr int32_t USER = 0x400;
constexpr int32_t BROKEN =
    0x800; ///< The two sides may differ: two slopes of a user key, two biases of an automatic one.
// How automatic slopes are worked out.
constexpr int32_t CLAMP = 0x1000;
constexpr int32_t TIME_INDEPENDENT = 0x2000;
constexpr int32_t PROGRESSIVE_CLAMP = 0x4000;
// Whether the packed weights count, for the key's right side and for the next key's left side.
constexpr int32_t RIGHT_WEIGHTED = 0x1000000;
constexpr int32_t NEXT_LEFT_WEIGHTED = 0x2000000;
} // namespace KeyFlags

/// Floats of `KeyAttrDataFloat` for each run of keys: the right value, the next key's left value, two weights packed
/// in ten-thousandths (the right one in the low 16 bits), and two velocities, which don't change the curve. The right
/// value is a slope for user slopes, and a bias of the automatic slope in percent for automatic ones; the next key
/// reads the next-left value by its own kind, as a bias if its slopes are automatic and as a slope otherwise. For
/// tension, continuity and bias the first three floats are those three.
constexpr size_t KEY_DATA_SIZE = 4;
/// The index of the packed weights among a key's floats.
constexpr size_t KEY_WEIGHTS = 2;
/// What a packed weight of 1 is.
constexpr float WEIGHT_UNIT = 10000.0f;

/// A number of a file, within what a float holds: one beyond that, or infinite, counts as the largest that a float
/// holds, and one that is no number as `ifNoNumber`. Any of them would otherwise make every product that it enters no
/// number. The result is a double, whose precision the import keeps.
[[nodiscard]] double withinFloatRange(double number, double ifNoNumber = 0.0);

/// Keys as FBX 7 stores them: times and values, and runs of keys that share flags and data.
struct FBXKeys {
    std::vector<int64_t> times;
    std::vector<float> values;
    std::vector<int32_t> runLengths;
    std::vector<int32_t> flags; ///< For each run.
    std::vector<float> data;    ///< `KEY_DATA_SIZE` for each run.
};

/// Needs a value for each time. Keys that no run covers are linear, with automatic slopes.
[[nodiscard]] AnimationCurve makeCurve(FBXKeys&& keys);

/// Reads the keys of an FBX 6 channel: its "Key" list, of "time, value, kind..." for each key, and the "KeyCount"
/// that it may have. Whatever of a key is not understood is passed over, and ends no later than the next key.
[[nodiscard]] FBXKeys readFBX6Keys(const FBXRecord& channel);

} // namespace Zorvik
