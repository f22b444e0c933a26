#pragma once

#include "support/Files.h"

namespace Zorvik::Test {

/// The files of a small MD5 model, to be changed before they are written.
///
/// As they start out, the joint "arm" is a child of "root" at (1, 0, 0), turned a quarter about Z. The mesh "skin" is a
/// square with a material, the mesh "Tail" a triangle without. "anims/walk" has two frames.
struct MD5Files {
    static constexpr const char* WRAPPER_PATH = "models/hero.md5";
    static constexpr const char* LIBRARY_PATH = "models/hero.mtl";
    static constexpr const char* MESH_PATH = "models/hero.md5mesh";
    static constexpr const char* ANIMATION_PATH = "models/anims/walk.md5anim";

    MD5Files();

    /// Also writes "models/skin.zmat". Returns the wrapper's absolute path.
    std::string write(TempDir& directory) const;

    std::string wrapper, library, mesh, animation;
};

} // namespace Zorvik::Test
