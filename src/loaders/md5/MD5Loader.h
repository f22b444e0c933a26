#pragma once

#include "loaders/ModelLoader.h"

namespace Zorvik {

/// Reads a skinned model from an ".md5" file, which names the model's other files relative to its own directory:
///
///     mesh hero.md5mesh
///     mtllib hero.mtl
///     anim walk.md5anim
///
/// There may be any number of animations. Each is named like its file, without the extension; a file named more than
/// once, by any spelling, is read once. What the animations' frames hold is bounded as a model or level file's load is.
/// Texture coordinates are used as they are stored, so v = 0 is the bottom row of an image.
class MD5Loader : public ModelLoader {
public:
    using ModelLoader::ModelLoader;

    [[nodiscard]] SharedPtr<Resource> load(std::istream& stream, const String& name) override;

private:
    SharedPtr<Resource> fail(const String& reason);
};

} // namespace Zorvik
