/*
 * Feeds a file to `processToken` line by line and token by token. The step it returns decides
 * whether the next token or the next line follows, or the parse ends. A reader may also take
 * tokens itself from within `processToken`; they share one cursor, so what it takes isn't offered
 * again.
 */
#include "loaders/md5/MD5StreamReader.h"

#include "core/BinaryReader.h"
#include "core/Log.h"

#include <algorithm>
#include <istream>

namespace Zorvik {
namespace {

/// Works on the buffer, which leaves the stream's flags alone.
uint64_t sizeOf(std::istream& stream) {
    std::streambuf& buffer = *stream.rdbuf();
    const std::streampos position = buffer.pubseekoff(0, std::ios::cur, std::ios::in);
    const std::streamoff size = buffer.pubseekoff(0, std::ios::end, std::ios::in);
    buffer.pubseekpos(position, std::ios::in);
    // A buffer that can't seek reports -1, which becomes a size of 0.
    return static_cast<uint64_t>(std::max<std::streamoff>(size, 0));
}

bool isBlank(char character) {
    return character == ' ' || character == '\t' || character == '\r';
}

} // namespace

MD5StreamReader::MD5StreamReader(ResourcePool* pool, BinaryReader& reader, Model& target)
    : pool(pool), reader(reader), target(target), fileSize(sizeOf(reader.getStream())) {}

bool MD5StreamReader::parse(const char* unfinishedText) {
    do {
        if (!readLine())
            return false;
        if (const Step step = processLine(); step != Step::NextLine)
            return step == Step::Finished;
    } while (!reader.getStream().eof());
    return setError(unfinishedText);
}

bool MD5StreamReader::readLine() {
    const uint32_t taken = reader.readLine(line, LINE_BUFFER_SIZE);
    const std::istream& stream = reader.getStream();
    // Failure at the end of the file is normal: nothing is left after the last line break. Without
    // the end, it means a line that didn't fit or a broken stream.
    if (stream.fail() && !stream.eof())
        return setError(concat("MD5StreamReader: Error while reading line. Make sure lines do not exceed ",
                               LINE_BUFFER_SIZE, " characters."));
    // The count includes the line break, which a last line may lack.
    lineLength = stream.eof() ? taken : taken - 1;
    cursor = 0;
    return true;
}

MD5StreamReader::Step MD5StreamReader::processLine() {
    do {
        // Runs at least once, so a blank line passes on an empty token. Readers that use
        // `finishAtEnd` need this to notice the end after a last line break.
        const std::string_view token = nextToken();
        if (token.starts_with("//"))
            break;
        if (const Step step = processToken(token); step != Step::NextToken)
            return step;
    } while (cursor < lineLength);
    return Step::NextLine;
}

std::string_view MD5StreamReader::nextToken() {
    if (cursor >= lineLength)
        return {};
    // A token takes the space after it along, but leaves a tab for the next token to start with.
    char* const start = line + cursor;
    char* const lineEnd = line + lineLength;
    // The search starts one character on, so a call makes progress even on a blank. For `a`, two
    // tabs and `b`, the tokens are `a`, an empty one and `b`.
    char* end = std::find_if(start + 1, lineEnd, [](char character) { return character == ' ' || character == '\t'; });
    if (end != lineEnd && *end == ' ')
        ++end;
    cursor = static_cast<uint32_t>(end - line);
    // Blanks are removed inside the line buffer, but only up to `end`, so the tokens that follow
    // stay intact.
    return {start, std::remove_if(start, end, isBlank)};
}

const String& MD5StreamReader::terminated(std::string_view token) {
    numberText.setLength(0);
    return numberText += token;
}

int32_t MD5StreamReader::nextInt() {
    return terminated(nextToken()).toInt();
}

float MD5StreamReader::toFloat(std::string_view token) {
    return terminated(token).toFloat();
}

Vector3 MD5StreamReader::nextVector() {
    const Vector3 vector{nextFloat(), nextFloat(), nextFloat()};
    nextToken();
    return vector;
}

Transform MD5StreamReader::nextPose() {
    const Vector3 position = nextVector();
    nextToken();
    return makePose(position, nextVector());
}

String MD5StreamReader::withoutQuotes(std::string_view token) {
    String text = token;
    text.removeAll('"');
    return text;
}

Transform MD5StreamReader::makePose(const Vector3& position, const Vector3& rotation) {
    const float radicand = 1.0f - rotation.length2();
    // Rounded numbers can make the sum of squares exceed 1, and then w is 0. For a rotation of
    // (0.6, 0, 0) the radicand is 0.64 and w is -0.8.
    const float w = radicand >= 0.0f ? -std::sqrt(radicand) : 0.0f;
    return {Quaternion(rotation.x, rotation.y, rotation.z, w), position};
}

MD5StreamReader::Step MD5StreamReader::finishAtEnd(Step step) const {
    return step != Step::Failed && reader.getStream().eof() ? Step::Finished : step;
}

bool MD5StreamReader::isPossibleCount(int32_t count) const {
    return count >= 0 && static_cast<uint64_t>(count) <= fileSize;
}

bool MD5StreamReader::setError(String text) {
    errorText = std::move(text);
    return false;
}

bool MD5StreamReader::failWithErrorOf(const MD5StreamReader& inner) {
    return setError("Failed to read file: " + inner.errorText);
}

bool MD5StreamReader::failOnIndex(const char* text) {
    logError("Array index out of range!");
    return setError(text);
}

} // namespace Zorvik
