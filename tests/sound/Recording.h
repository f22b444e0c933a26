#pragma once

#include <gmock/gmock.h>

#include <cmath>
#include <string>

namespace Zorvik::Test {

/// The root mean square of each channel, in 16-bit steps.
struct Loudness {
    double left = 0;
    double right = 0;
};

/// The loudness of a sine wave at half of full scale: 16384 / sqrt(2).
constexpr double HALF_SCALE_SINE = 11585;

MATCHER_P2(Is, left, right, "") {
    *result_listener << "left " << arg.left << ", right " << arg.right;
    return std::abs(arg.left - left) <= 0.02 * left + 1 && std::abs(arg.right - right) <= 0.02 * right + 1;
}

/// While this lives, the default sound device writes its mix to a file in real time, as 16-bit stereo.
class Recording {
public:
    static constexpr unsigned RATE = 44100;

    /// `listen` hears whole periods of a tone of this many hertz.
    static constexpr unsigned TONE = 441;

    Recording();
    Recording(const Recording&) = delete;
    Recording& operator=(const Recording&) = delete;
    ~Recording();

    /// Waits until the mixer has written a stretch that it began after this call, and measures that.
    /// Exactly one device must be open.
    [[nodiscard]] Loudness listen() const;

    /// All that the device played that was opened last.
    [[nodiscard]] Loudness whole() const;

    /// From now on no device can be opened.
    void unplug();

private:
    std::string path;
};

} // namespace Zorvik::Test
