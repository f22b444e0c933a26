#pragma once

namespace Zorvik {

class Level;
struct ImportedNode;
struct ImportedScene;

/// Adds a camera to a level, placed as its node is at time 0.
class FBXCamera {
public:
    explicit FBXCamera(Level& level) : level(level) {}

    /// False for a projection that is neither perspective nor orthographic.
    bool read(const ImportedNode& node, const ImportedScene& scene) const;

private:
    Level& level;
};

} // namespace Zorvik
