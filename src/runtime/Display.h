#pragma once

#include "core/SharedPtr.h"

#include <cstdint>

namespace Zorvik {

/// All zero when a query has failed.
struct DisplayMode {
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t refresh = 0; ///< In Hz, or 0 when it isn't known.
};

/// Logs an error and gives 0 when SDL can't tell.
[[nodiscard]] uint32_t getDisplayCount();

/// One monitor. Nothing is cached: once it has been unplugged, every query logs an error and gives zeros.
class Display : public zRefBase {
public:
    /// Logs an error and gives nothing when there is no such display.
    [[nodiscard]] static SharedPtr<Display> getDisplay(uint32_t index);

    [[nodiscard]] uint32_t getDisplayModeCount() const;
    [[nodiscard]] DisplayMode getDisplayMode(uint32_t modeIndex) const;
    [[nodiscard]] DisplayMode getCurrentDisplayMode() const;

private:
    explicit Display(int index) : index(index) {}

    const int index;
};

} // namespace Zorvik
