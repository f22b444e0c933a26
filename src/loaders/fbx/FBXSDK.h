#pragma once

#include "core/String.h"

#include <cstdint>
#include <memory>

namespace Zorvik {

struct ImportedScene;

/// One import of an FBX, DAE or DXF file. The format is told by the content, whatever the extension.
class FBXSDK {
public:
    FBXSDK();
    ~FBXSDK();

    /// The scene, in metres and with Z up, which lives as long as this object. Null on failure.
    [[nodiscard]] const ImportedScene* import(const String& fileName);

    [[nodiscard]] const String& getErrorText() const { return errorText; }

    /// What the import took of the load's memory: the import process's peak, and the scene that came back from it. None
    /// for an FBX file, which is read here.
    [[nodiscard]] uint64_t getImportBytes() const { return importBytes; }

private:
    std::unique_ptr<ImportedScene> scene;
    String errorText;
    uint64_t importBytes = 0;
};

} // namespace Zorvik
