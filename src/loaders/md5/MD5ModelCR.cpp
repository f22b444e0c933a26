/*
 * Reads the header, the joints, the material library and the meshes, in that order. Header, joints
 * and meshes share one stream, and each reader goes on where the last one stopped. The library
 * comes from a file of its own and has to be complete before the meshes, which look up their
 * materials in it. The first failure ends the read, and an inner reader's error text is passed on.
 */
#include "loaders/md5/MD5ModelCR.h"

#include "core/BinaryReader.h"
#include "core/Path.h"
#include "loaders/md5/MD5MeshCR.h"
#include "render/Model.h"

namespace Zorvik {
namespace {

constexpr uint32_t HEADER_COUNTS = 2;

/// Reads the joints block into the model's bind poses.
class MD5SkeletonCR : public MD5StreamReader {
public:
    using MD5StreamReader::MD5StreamReader;

    bool read(uint32_t count) {
        jointCount = count;
        target.bindPoses.reserve(count);
        // A closing bracket before the last joint also finishes the parse, so the count is checked
        // once more.
        return parse(MISSING_JOINTS) && (target.bindPoses.count() == count || setError(MISSING_JOINTS));
    }

private:
    static constexpr const char* MISSING_JOINTS = "No MD5 joint data specified";

    Step processToken(std::string_view token) override {
        if (!inBlock) {
            inBlock = token == "joints";
            return inBlock ? Step::NextLine : Step::NextToken;
        }
        if (token.empty())
            return Step::NextToken;
        if (token == "}")
            return Step::Finished;
        if (!readJoint(withoutQuotes(token)))
            return Step::Failed;
        return target.bindPoses.count() == jointCount ? Step::Finished : Step::NextLine;
    }

    bool readJoint(String name) {
        const int32_t parent = nextInt();
        // A parent must come before its children: joint 2 may name 0 or 1, or a negative number
        // for none. The comparison is by value, so -1 isn't taken for a huge unsigned number.
        if (std::cmp_greater_equal(parent, target.bindPoses.count()))
            return failOnIndex("Invalid MD5 joint parent specified");
        nextToken();
        target.bindPoses.add({.name = std::move(name),
                              .transform = nextPose(),
                              .parent = parent < 0 ? zBindPose::NO_PARENT : static_cast<uint32_t>(parent)});
        return true;
    }

    uint32_t jointCount = 0;
    bool inBlock = false;
};

} // namespace

bool MD5ModelCR::read(const String& libraryPath) {
    if (!readHeader())
        return false;

    MD5SkeletonCR skeleton(pool, reader, target);
    if (!skeleton.read(static_cast<uint32_t>(jointCount)))
        return failWithErrorOf(skeleton);

    AssetStream libraryFile(libraryPath);
    if (!libraryFile)
        return setError("Couldn't open material file:" + libraryPath);
    BinaryReader libraryReader(libraryFile);
    MD5MaterialCR library(pool, libraryReader, target);
    if (!library.read())
        return failWithErrorOf(library);

    // Keeps a reference to the library's materials, so `library` must outlive it.
    MD5MeshCR meshes(pool, reader, target, library.getMaterials());
    return meshes.read(static_cast<uint32_t>(meshCount)) || failWithErrorOf(meshes);
}

bool MD5ModelCR::readHeader() {
    if (!parse("No MD5 mesh file specific parameters specified"))
        return false;
    if (version != "10")
        return setError("Invalid MD5 file version");
    // A mesh count of 0 would wrap, as the mesh reader counts down before it compares. The upper
    // bound limits what the skeleton reserves.
    for (const int32_t count : {jointCount, meshCount})
        if (count == 0 || !isPossibleCount(count))
            return setError("Invalid MD5 mesh file specific parameters");
    return true;
}

MD5StreamReader::Step MD5ModelCR::processToken(std::string_view token) {
    if (token == "MD5Version") {
        version = nextToken();
        return Step::NextLine;
    }
    if (token == "numJoints" || token == "numMeshes") {
        (token == "numJoints" ? jointCount : meshCount) = nextInt();
        // `numJoints` twice would also end the header, but then the other count is still 0 and is
        // refused.
        return ++countsRead == HEADER_COUNTS ? Step::Finished : Step::NextToken;
    }
    // This takes in the words of the quoted command line too.
    return token.starts_with('M') || token.starts_with('n') ? Step::Failed : Step::NextToken;
}

} // namespace Zorvik
