#pragma once

#include "loaders/fbx/imported/Affine.h"

#include <string>
#include <string_view>

namespace Zorvik {

struct ImportedScene;

// How the import process hands a scene back to the engine. Both ends are the same program, so numbers travel as they
// lie in memory, and pointers as indices.

/// `scene` is not finished yet; `conversion` is what `ImportedScene::finish` is to be given.
[[nodiscard]] std::string encodeScene(const ImportedScene& scene, const Affine& conversion);

/// Fills an empty scene and finishes it with the conversion that came along. The bytes are trusted no more than a file:
/// every count is held to the bytes that are left and every index to what it names, and a fault throws an
/// `ImportError`.
void decodeScene(std::string_view bytes, ImportedScene& scene);

} // namespace Zorvik
