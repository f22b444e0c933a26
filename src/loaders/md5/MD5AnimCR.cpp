#include "loaders/md5/MD5AnimCR.h"

#include "loaders/md5/MD5AnimationCR.h"
#include "render/Model.h"

namespace Zorvik {
namespace {

constexpr uint32_t HEADER_VALUES = 4;

/// A joint that stands still takes no room in a frame of the file, but gets a pose in each keyframe. Even a skeleton
/// of hundreds of joints, of which one moves, stays below this.
constexpr uint64_t MAX_POSES_PER_FILE_BYTE = 16;

} // namespace

bool MD5AnimCR::read(const String& animationName) {
    if (target.bindPoses.isEmpty())
        return setError("No skeleton specified in model");
    if (!parse("No MD5 anim file specific parameters specified"))
        return false;
    if (version != "10")
        return setError("Invalid MD5 file version");
    if (!isHeaderPossible())
        return setError("Invalid MD5 anim file specific parameters");

    MD5AnimationCR body(pool, reader, target, header);
    return body.read(animationName) || failWithErrorOf(body);
}

bool MD5AnimCR::isHeaderPossible() const {
    for (const int32_t count : {header.frameCount, header.jointCount, header.componentCount})
        if (count == 0 || !isPossibleCount(count))
            return false;
    const auto poseCount = static_cast<uint64_t>(int64_t{header.frameCount} * header.jointCount);
    return header.frameRate > 0 && poseCount <= getFileSize() * MAX_POSES_PER_FILE_BYTE;
}

MD5StreamReader::Step MD5AnimCR::processToken(std::string_view token) {
    if (token == "MD5Version") {
        version = nextToken();
        return Step::NextLine;
    }
    if (token == "frameRate") {
        header.frameRate = nextInt();
        return ++valuesRead == HEADER_VALUES ? Step::Finished : Step::NextLine;
    }
    if (int32_t* count = findCount(token)) {
        *count = nextInt();
        return ++valuesRead == HEADER_VALUES ? Step::Finished : Step::NextToken;
    }
    // This takes in the words of the quoted command line too.
    return token.starts_with('M') || token.starts_with('f') || token.starts_with('n') ? Step::Failed : Step::NextToken;
}

int32_t* MD5AnimCR::findCount(std::string_view keyword) {
    if (keyword == "numFrames")
        return &header.frameCount;
    if (keyword == "numJoints")
        return &header.jointCount;
    return keyword == "numAnimatedComponents" ? &header.componentCount : nullptr;
}

} // namespace Zorvik
