#pragma once

namespace Zorvik {

class Level;
struct ImportedNode;

/// Adds a point, directional or spot light to a level. Its range is where the file's light starts to decay.
class FBXLight {
public:
    explicit FBXLight(Level& level) : level(level) {}

    /// False for area and volume lights. Types beyond those are passed over.
    bool read(const ImportedNode& node) const;

private:
    Level& level;
};

} // namespace Zorvik
