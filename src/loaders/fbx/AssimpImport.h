#pragma once

#include <string_view>

namespace Zorvik {

class String;
struct ImportedScene;

/// The front end for DAE and DXF: fills an empty scene from a file's bytes, or throws an `ImportError`.
/// `directory` is put ahead of relative texture paths.
void importDAEOrDXF(std::string_view file, const String& directory, ImportedScene& scene);

} // namespace Zorvik
