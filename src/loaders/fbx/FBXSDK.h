#pragma once

#include "core/String.h"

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

private:
    std::unique_ptr<ImportedScene> scene;
    String errorText;
};

} // namespace Zorvik
