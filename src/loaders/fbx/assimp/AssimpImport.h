#pragma once

#include "loaders/fbx/imported/Affine.h"

#include <cstdint>
#include <string_view>

namespace Zorvik {

class String;
struct ImportedScene;

/// The front end for DAE and DXF: fills an empty scene from a file's bytes, or throws an `ImportError`.
/// `directory` is put ahead of relative texture paths. Assimp runs in an import process (ImportProcess.h). Returns the
/// size of the scene as it came back. The process's own peak is bounded by its own limit, and is gone once it has
/// ended.
[[nodiscard]] uint64_t importDAEOrDXF(std::string_view file, const String& directory, ImportedScene& scene);

/// What the import process does: reads the file with Assimp, here, into a scene that it leaves unfinished. Returns the
/// conversion that `ImportedScene::finish` is to be given.
[[nodiscard]] Affine readWithAssimp(std::string_view file, const String& directory, ImportedScene& scene);

} // namespace Zorvik
