#pragma once

#include "core/Resource.h"

#include <cstdint>

namespace Zorvik {

/// The base of the frame records. An animation's resource type tells which kind it holds.
struct KeyFrame {};

/// A sequence of frames at a fixed time step.
class Animation : public Resource {
public:
    /// The animation's own name, which need not be the one that it is cached under.
    [[nodiscard]] const String& get_name() const { return ownName; }

    [[nodiscard]] virtual uint32_t get_totalframes() const = 0;

    /// Null if there is no such frame.
    [[nodiscard]] virtual KeyFrame* getFrame(uint32_t index) = 0;

    float timestep = 0.0f;  ///< Seconds per frame.
    float totaltime = 0.0f; ///< Seconds. Some formats count a step for the last frame and others don't.

protected:
    Animation(String name, String resourceName, ResourceType type)
        : Resource(std::move(resourceName), type), ownName(std::move(name)) {}

    /// Changes the resource name too.
    void rename(const String& newName) {
        ownName = newName;
        setName(newName);
    }

private:
    String ownName;
};

} // namespace Zorvik
