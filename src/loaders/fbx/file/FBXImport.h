#pragma once

namespace Zorvik {

struct FBXRecord;
struct ImportedScene;

/// The front end for FBX 7: fills an empty scene from a parsed file, or throws an `ImportError`.
void importFBX(const FBXRecord& document, ImportedScene& scene);

} // namespace Zorvik
