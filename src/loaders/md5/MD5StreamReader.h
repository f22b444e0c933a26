#pragma once

#include "core/String.h"
#include "core/math/Transform.h"
#include "core/zBase.h"

namespace Zorvik {

class BinaryReader;
class Model;
class ResourcePool;

/// The base of the readers for the text files of the MD5 family. It splits lines into tokens and hands them to
/// `processToken`. Several readers can take turns on one stream: each goes on at the line after the last one's.
class MD5StreamReader : public zBase {
public:
    /// The pool may be null.
    MD5StreamReader(ResourcePool* pool, BinaryReader& reader, Model& target);

    /// Why `read` failed. An unknown keyword gives no reason, and leaves "No Error".
    [[nodiscard]] const String& getErrorText() const { return errorText; }

protected:
    enum class Step { NextToken, NextLine, Finished, Failed };

    /// The token may be empty. Like all tokens, it is valid until the next line is read.
    virtual Step processToken(std::string_view token) = 0;

    /// Reads until `processToken` has finished or failed. If the file ends first, fails with `unfinishedText`.
    bool parse(const char* unfinishedText);

    /// Empty at the end of the line, and between two tabs or among three spaces.
    std::string_view nextToken();
    int32_t nextInt();
    uint32_t nextIndex() { return static_cast<uint32_t>(nextInt()); }
    float nextFloat() { return toFloat(nextToken()); }
    /// Three numbers, and the closing bracket after them.
    Vector3 nextVector();
    /// A position whose opening bracket has been taken, and then a rotation in brackets.
    Transform nextPose();

    float toFloat(std::string_view token);
    [[nodiscard]] static String withoutQuotes(std::string_view token);

    /// Files store only x, y and z of a unit quaternion, whose w is negative.
    [[nodiscard]] static Transform makePose(const Vector3& position, const Vector3& rotation);

    /// For files without a closing keyword: `step`, unless this is the last line.
    [[nodiscard]] Step finishAtEnd(Step step) const;

    [[nodiscard]] uint64_t getFileSize() const { return fileSize; }
    /// Each entry takes at least a byte, so larger counts are false and must not size an allocation.
    [[nodiscard]] bool isPossibleCount(int32_t count) const;

    // These return false, so that a failing function can return the call.
    bool setError(String text);
    bool failWithErrorOf(const MD5StreamReader& inner);
    /// Also logs, as an array would have.
    bool failOnIndex(const char* text);

    ResourcePool* const pool;
    BinaryReader& reader;
    Model& target;

private:
    static constexpr uint32_t LINE_BUFFER_SIZE = 512;

    bool readLine();
    Step processLine();
    const String& terminated(std::string_view token);

    uint64_t fileSize;
    String errorText = "No Error";
    char line[LINE_BUFFER_SIZE] = {};
    uint32_t lineLength = 0;
    uint32_t cursor = 0;
    String numberText; ///< Kept for its buffer.
};

} // namespace Zorvik
