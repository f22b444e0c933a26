#pragma once

#include "loaders/md5/MD5StreamReader.h"

namespace Zorvik {

/// Reads an md5mesh file: the header itself, and the joints and meshes through their own readers.
class MD5ModelCR : public MD5StreamReader {
public:
    using MD5StreamReader::MD5StreamReader;

    bool read(const String& libraryPath);

private:
    Step processToken(std::string_view token) override;
    bool readHeader();

    String version;
    uint32_t countsRead = 0;
    int32_t jointCount = 0;
    int32_t meshCount = 0;
};

} // namespace Zorvik
