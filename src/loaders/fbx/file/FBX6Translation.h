#pragma once

#include "loaders/fbx/file/FBXRecord.h"

#include <deque>
#include <string>

namespace Zorvik {

/// An FBX 6 file told again in the records of FBX 7, so that one reader serves both. FBX 6 keeps a mesh inside the
/// node that shows it and a camera's or light's settings among its node's, names objects instead of numbering them,
/// has no property templates, and animates nodes in takes: channels of keys for each node.
class FBX6Translation {
public:
    /// Takes the records of the FBX 6 file apart. What they refer to in the file must outlive this object.
    /// Throws an `ImportError` if they lack a section that the scene needs.
    explicit FBX6Translation(FBXRecord&& fbx6);
    FBX6Translation(const FBX6Translation&) = delete;
    FBX6Translation& operator=(const FBX6Translation&) = delete;

    /// The sections of an FBX 7 file. It lives as long as this object.
    [[nodiscard]] const FBXRecord& getDocument() const { return document; }

private:
    friend class FBX6Translator;

    /// The bytes of the texts and arrays that the FBX 6 file doesn't hold as such.
    std::deque<std::string> storage;
    FBXRecord document;
};

} // namespace Zorvik
