#pragma once

#include "loaders/md5/MD5StreamReader.h"

namespace Zorvik {

struct MD5AnimHeader {
    int32_t frameCount = 0;
    int32_t jointCount = 0;
    int32_t frameRate = 0; ///< A whole number: 29.97 is read as 29.
    int32_t componentCount = 0;
};

/// Reads an md5anim file into an animation of the model: the header itself, and the rest through `MD5AnimationCR`.
class MD5AnimCR : public MD5StreamReader {
public:
    using MD5StreamReader::MD5StreamReader;

    bool read(const String& animationName);

private:
    Step processToken(std::string_view token) override;
    int32_t* findCount(std::string_view keyword);
    [[nodiscard]] bool isHeaderPossible() const;

    String version;
    uint32_t valuesRead = 0;
    MD5AnimHeader header;
};

} // namespace Zorvik
