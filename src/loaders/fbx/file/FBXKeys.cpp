#include "loaders/fbx/file/FBXKeys.h"

#include "loaders/fbx/LoadBudget.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <limits>
#include <optional>
#include <string_view>

namespace Zorvik {
namespace {

using Key = AnimationCurve::Key;
using KeyData = std::array<float, KEY_DATA_SIZE>;

/// Automatic slopes with `CLAMP` lie flat where a neighbour's value is this close to the key's, which holds for the
/// keys that animators clamp.
constexpr double CLAMP_THRESHOLD = 0.05;
/// Smaller biases, as fractions, change nothing.
constexpr double MIN_BIAS = 0.0001;
/// Beyond this bias the slope grows much faster than the bias.
constexpr double STEEP_BIAS = 5.0;
constexpr double STEEP_BIAS_GAIN = 40.0;

float unpackWeight(uint32_t bits) {
    return std::min(static_cast<float>(bits & 0xFFFF) / WEIGHT_UNIT, 1.0f);
}

double slopeOf(double rise, double seconds) {
    return seconds > 0.0 ? rise / seconds : 0.0;
}

/// A key among its neighbours, in seconds.
struct Surroundings {
    Surroundings(const std::vector<Key>& keys, size_t index)
        : hasPrevious(index > 0), hasNext(index + 1 < keys.size()) {
        const Key& key = keys[index];
        if (hasPrevious) {
            before = (static_cast<double>(key.time) - static_cast<double>(keys[index - 1].time)) / TICKS_PER_SECOND;
            rise = static_cast<double>(key.value) - keys[index - 1].value;
            leftSlope = slopeOf(rise, before);
        }
        if (hasNext) {
            after = (static_cast<double>(keys[index + 1].time) - static_cast<double>(key.time)) / TICKS_PER_SECOND;
            fall = static_cast<double>(keys[index + 1].value) - key.value;
            rightSlope = slopeOf(fall, after);
        }
    }

    bool hasPrevious;
    bool hasNext;
    double before = 0.0; ///< Seconds since the previous key.
    double after = 0.0;  ///< Seconds to the next key.
    double rise = 0.0;   ///< From the previous key's value to this one's.
    double fall = 0.0;   ///< From this key's value to the next one's.
    double leftSlope = 0.0;
    double rightSlope = 0.0;
};

/// The slope that a key's neighbours give it, on the side whose bias in percent is `bias`. `leftWeight` and
/// `rightWeight` are those of the tangents on either side.
double automaticSlope(const Surroundings& at, int32_t flags, double bias, double leftWeight, double rightWeight) {
    using namespace KeyFlags;
    const bool clamps = flags & CLAMP;
    const bool clampsProgressively = flags & PROGRESSIVE_CLAMP;
    if (!at.hasPrevious && !at.hasNext)
        return 0.0;
    if (!at.hasPrevious || !at.hasNext) {
        const double change = at.hasPrevious ? at.rise : at.fall;
        if (clampsProgressively || (clamps && std::abs(change) <= CLAMP_THRESHOLD))
            return 0.0;
        return at.hasPrevious ? at.leftSlope : at.rightSlope;
    }
    if (clamps && std::min(std::abs(at.rise), std::abs(at.fall)) <= CLAMP_THRESHOLD)
        return 0.0;

    const double span = at.before + at.after;
    double slope = slopeOf(at.rise + at.fall, span);
    // The bias pulls only the slope that weighs the neighbouring ones by time.
    if (!(flags & TIME_INDEPENDENT)) {
        const double share = span > 0.0 ? at.before / span : 0.5;
        slope = slope / 2.0 + (at.leftSlope * (1.0 - share) + at.rightSlope * share) / 2.0;
        if (const double pull = std::abs(bias) / 100.0; pull > MIN_BIAS) {
            const double target = bias > 0.0 ? at.rightSlope : at.leftSlope;
            const double unbiased = slope;
            slope = slope * (1.0 - pull) + target * pull;
            if (pull > STEEP_BIAS) {
                const double direction = target > unbiased ? 1.0 : target < unbiased ? -1.0 : bias > 0.0 ? 1.0 : -1.0;
                slope += (pull - STEEP_BIAS) * (pull - STEEP_BIAS) * STEEP_BIAS_GAIN * direction;
            }
        }
    }
    if (clampsProgressively) {
        // Neither handle may reach past a neighbour's value.
        const double sign = slope < 0.0 ? -1.0 : 1.0;
        double size = std::abs(slope);
        if (leftWeight > 0.0 && at.before > 0.0)
            size = std::min(size, std::max(sign * at.rise / (leftWeight * at.before), 0.0));
        if (rightWeight > 0.0 && at.after > 0.0)
            size = std::min(size, std::max(sign * at.fall / (rightWeight * at.after), 0.0));
        slope = sign * size;
    }
    return slope;
}

struct Slopes {
    double left = 0.0;
    double right = 0.0;
};

/// Keys that make no sense, such as huge biases, can ask for slopes steeper than a float holds. An infinite one would
/// make its stretch no number at all, where the steepest that a float holds leaves it finite.
/// One that is no number at all lies flat.
float narrowSlope(double slope) {
    return static_cast<float>(withinFloatRange(slope));
}

/// A value, slope, bias, tension or continuity in a file may be infinite or no number: see `withinFloatRange`.
float finiteNumber(float number) {
    return narrowSlope(static_cast<double>(number));
}

/// Kochanek and Bartels' slopes, from the slopes towards the neighbours.
Slopes tensionContinuityBiasSlopes(const Surroundings& at, const KeyData& data) {
    const double slack = 1.0 - data[0];
    const double continuity = data[1];
    const double bias = data[2];
    // A key at an end has only one neighbour to take its slope from, and takes all of it.
    const double share = at.hasPrevious && at.hasNext ? 0.5 : 1.0;
    const double left = at.hasPrevious ? at.leftSlope : 0.0;
    const double right = at.hasNext ? at.rightSlope : 0.0;
    return {.left = share * slack * ((1 + bias) * (1 - continuity) * left + (1 - bias) * (1 + continuity) * right),
            .right = share * slack * ((1 + bias) * (1 + continuity) * left + (1 - bias) * (1 - continuity) * right)};
}

/// Where each key's flags and data are.
class KeyAttributes {
public:
    KeyAttributes(const FBXKeys& keys, size_t keyCount) : flags(keys.flags), data(keys.data) {
        runOfKey.assign(keyCount, NONE);
        size_t key = 0;
        const size_t runs = std::min(keys.runLengths.size(), flags.size());
        for (size_t run = 0; run < runs && key < keyCount; ++run)
            for (int32_t i = 0; i < keys.runLengths[run] && key < keyCount; ++i)
                runOfKey[key++] = static_cast<uint32_t>(run);
    }

    [[nodiscard]] int32_t flagsOf(size_t key) const {
        return runOfKey[key] == NONE ? KeyFlags::LINEAR : flags[runOfKey[key]];
    }

    [[nodiscard]] KeyData dataOf(size_t key) const {
        // Data that is missing reads as zeros.
        KeyData numbers = {};
        const size_t start = size_t{runOfKey[key]} * KEY_DATA_SIZE;
        if (runOfKey[key] != NONE && start < data.size())
            std::copy_n(&data[start], std::min(KEY_DATA_SIZE, data.size() - start), numbers.begin());
        // The packed weights are bits, but for tension, continuity and bias that float is the bias.
        const bool weighs = !(flagsOf(key) & KeyFlags::TENSION_CONTINUITY_BIAS);
        for (size_t i = 0; i < KEY_DATA_SIZE; ++i)
            if (i != KEY_WEIGHTS || !weighs)
                numbers[i] = finiteNumber(numbers[i]);
        return numbers;
    }

private:
    static constexpr uint32_t NONE = std::numeric_limits<uint32_t>::max();

    const std::vector<int32_t>& flags;
    const std::vector<float>& data;
    std::vector<uint32_t> runOfKey;
};

bool hasTensionContinuityBias(int32_t flags) {
    return flags & KeyFlags::TENSION_CONTINUITY_BIAS;
}

void shapeStretch(Key& key, int32_t flags, const KeyData& data) {
    using enum AnimationCurve::Interpolation;
    using namespace KeyFlags;
    key.interpolation = flags & CUBIC      ? Cubic
                        : flags & CONSTANT ? (flags & CONSTANT_NEXT ? ConstantNext : Constant)
                                           : Linear;
    if (hasTensionContinuityBias(flags))
        return; // Whose third float is a bias, not weights.
    const auto weights = std::bit_cast<uint32_t>(data[KEY_WEIGHTS]);
    if (flags & RIGHT_WEIGHTED)
        key.startWeight = unpackWeight(weights);
    if (flags & NEXT_LEFT_WEIGHTED)
        key.endWeight = unpackWeight(weights >> 16);
}

/// A key's slopes on either side, by its own flags. What the previous key holds for this one's left side is `fromLeft`:
/// a slope where this key has user slopes or none of its own, and a bias where its slopes are automatic. Automatic
/// slopes are those of a cubic key without tension, continuity and bias and without user slopes; a broken one may have
/// a bias of its own on either side.
Slopes slopesOf(const std::vector<Key>& keys, size_t index, int32_t flags, const KeyData& data,
                std::optional<float> fromLeft) {
    using namespace KeyFlags;
    const Surroundings at(keys, index);
    if (hasTensionContinuityBias(flags))
        return tensionContinuityBiasSlopes(at, data);
    if (flags & USER)
        return {.left = fromLeft.value_or(data[0]), .right = data[0]};
    // A cubic stretch into a key that isn't cubic still ends in a slope, which the key before it holds.
    if (!(flags & CUBIC) && fromLeft)
        return {.left = *fromLeft, .right = 0.0};
    const double leftBias = -fromLeft.value_or(0.0f);
    const double rightBias = data[0];
    const double leftWeight = index > 0 ? keys[index - 1].endWeight : Key::EVEN_WEIGHT;
    const double rightWeight = keys[index].startWeight;
    const double right = automaticSlope(at, flags, rightBias, leftWeight, rightWeight);
    if (leftBias == rightBias)
        return {.left = right, .right = right};
    return {.left = automaticSlope(at, flags, leftBias, leftWeight, rightWeight), .right = right};
}

/// The numbers and letters of an FBX 6 key list, one at a time, whether the list is values of its record or one long
/// text. A copy reads on from where the original is, which lets a reader look ahead.
class KeyTokens {
public:
    struct Token {
        enum class Kind : uint8_t { End, Number, Letter };

        Kind kind = Kind::End;
        char letter = 0;
        double number = 0.0;
        int64_t ticks = 0;

        [[nodiscard]] bool isNumber() const { return kind == Kind::Number; }
        [[nodiscard]] bool isLetter() const { return kind == Kind::Letter; }
        /// Capitals say what a key is; small letters go on with what the capital began.
        [[nodiscard]] bool beginsKind() const { return isLetter() && letter >= 'A' && letter <= 'Z'; }
    };

    /// `decoded` holds the numbers of a binary array, for as long as the tokens are read.
    KeyTokens(const FBXRecord& keys, std::vector<double>& decoded) : values(keys.values), numbers(decoded) {
        if (values.size() == 1 && values.front().type == FBXValue::Type::TextArray) {
            text = values.front().bytes;
            isText = true;
        } else if (values.size() == 1 && values.front().type != FBXValue::Type::Integer &&
                   values.front().type != FBXValue::Type::Real && values.front().type != FBXValue::Type::Text) {
            decoded = keys.array<double>(); // A binary array can hold numbers only.
        }
    }

    /// At most how many tokens there are.
    [[nodiscard]] size_t bound() const {
        return isText ? values.front().count : numbers.empty() ? values.size() : numbers.size();
    }

    Token next() {
        if (isText)
            return nextInText();
        if (!numbers.empty())
            return at < numbers.size() ? numberToken(numbers[at++]) : Token{};
        while (at < values.size()) {
            const FBXValue& value = values[at++];
            if (value.type == FBXValue::Type::Text && !value.bytes.empty())
                return {.kind = Token::Kind::Letter, .letter = value.bytes.front()};
            if (value.type == FBXValue::Type::Integer && value.elementType == 'C')
                return {.kind = Token::Kind::Letter, .letter = static_cast<char>(value.integer)};
            if (value.type == FBXValue::Type::Integer)
                return {
                    .kind = Token::Kind::Number, .number = static_cast<double>(value.integer), .ticks = value.integer};
            if (value.type == FBXValue::Type::Real)
                return numberToken(value.real);
        }
        return {};
    }

    [[nodiscard]] Token peek() const { return KeyTokens(*this).next(); }

private:
    /// The nearest whole number of ticks; none for what is no number.
    static Token numberToken(double number) {
        constexpr double LIMIT = 1e18;
        return {.kind = Token::Kind::Number,
                .number = number,
                .ticks = std::isnan(number) ? 0 : std::llround(std::clamp(number, -LIMIT, LIMIT))};
    }

    static bool isSeparator(char c) { return c == ',' || static_cast<uint8_t>(c) <= ' '; }

    Token nextInText() {
        while (at < text.size() && (isSeparator(text[at]) || text[at] == ';'))
            at = text[at] == ';' ? std::min(text.find('\n', at), text.size()) : at + 1;
        const size_t start = at;
        while (at < text.size() && !isSeparator(text[at]) && text[at] != ';')
            ++at;
        if (start == at)
            return {};
        const FBXValue value = FBXValue::fromToken(text.substr(start, at - start));
        if (value.type == FBXValue::Type::Text)
            return {.kind = Token::Kind::Letter, .letter = text[start]};
        if (value.type == FBXValue::Type::Integer)
            return {.kind = Token::Kind::Number, .number = static_cast<double>(value.integer), .ticks = value.integer};
        return numberToken(value.real);
    }

    const std::vector<FBXValue>& values;
    const std::vector<double>& numbers;
    std::string_view text;
    bool isText = false;
    size_t at = 0;
};

using Token = KeyTokens::Token;

/// No more numbers than a letter can have.
constexpr size_t ANY_COUNT = std::numeric_limits<size_t>::max();

/// The numbers after a small letter, which belong to its key: those up to the next letter, but for the time and value
/// of the next key where that letter begins one. Of these the first `most` are kept.
std::vector<double> ownNumbers(KeyTokens& tokens, size_t most) {
    KeyTokens ahead = tokens;
    size_t run = 0;
    Token token;
    while ((token = ahead.next()).isNumber())
        ++run;
    constexpr size_t NEXT_KEY_NUMBERS = 2;
    const size_t own = token.beginsKind() ? run - std::min(run, NEXT_KEY_NUMBERS) : run;
    std::vector<double> numbers;
    for (size_t i = 0; i < own; ++i) {
        const double number = tokens.next().number;
        if (numbers.size() < most)
            numbers.push_back(number);
    }
    return numbers;
}

/// What a small letter says, and its numbers.
struct Detail {
    char letter = 0;
    std::vector<double> numbers;
};

/// A small letter if one comes next, with its numbers, of which `countOf` (letter) says at most how many there are.
template <class CountOf>
std::optional<Detail> readDetail(KeyTokens& tokens, CountOf countOf) {
    const Token next = tokens.peek();
    if (!next.isLetter() || next.beginsKind())
        return std::nullopt;
    tokens.next();
    return Detail{next.letter, ownNumbers(tokens, countOf(next.letter))};
}

uint32_t packWeight(double weight) {
    return static_cast<uint32_t>(std::lround(std::clamp(weight, 0.0, 1.0) * WEIGHT_UNIT));
}

struct Shape {
    int32_t flags = KeyFlags::LINEAR;
    KeyData data = {};
};

/// "U", then the kind of slopes and their numbers: "s" user slopes, "b" broken ones, "t" tension, continuity and
/// bias, "a" automatic (with biases, if any); then the weights: "n" none, "a" the right one and the next key's left
/// one, "r" the right one, "l" the next key's left one.
Shape readCubic(KeyTokens& tokens) {
    using namespace KeyFlags;
    Shape shape{.flags = CUBIC};
    const auto slopeCount = [](char letter) {
        return letter == 't' ? 3 : letter == 's' || letter == 'b' || letter == 'a' ? 2 : ANY_COUNT;
    };
    if (const std::optional<Detail> slopes = readDetail(tokens, slopeCount)) {
        if (slopes->letter == 's' || slopes->letter == 'b')
            shape.flags |= slopes->letter == 's' ? USER : USER | BROKEN;
        else if (slopes->letter == 't')
            shape.flags |= TENSION_CONTINUITY_BIAS;
        else if (slopes->letter == 'a')
            shape.flags |= TIME_INDEPENDENT | PROGRESSIVE_CLAMP; // As the FBX 7 form of the same keys says.
        const size_t stored =
            slopes->letter == 's' || slopes->letter == 'b' || slopes->letter == 't' || slopes->letter == 'a'
                ? slopes->numbers.size()
                : 0;
        for (size_t i = 0; i < stored; ++i)
            shape.data[i] = static_cast<float>(slopes->numbers[i]);
    }

    const auto weightCount = [](char letter) {
        return letter == 'n' ? 0 : letter == 'a' ? 2 : letter == 'r' || letter == 'l' ? 1 : ANY_COUNT;
    };
    const std::optional<Detail> weights = readDetail(tokens, weightCount);
    if (weights && !(shape.flags & TENSION_CONTINUITY_BIAS) && !weights->numbers.empty()) {
        uint32_t packed = 0;
        if (weights->letter == 'a' || weights->letter == 'r') {
            shape.flags |= RIGHT_WEIGHTED;
            packed |= packWeight(weights->numbers[0]);
        }
        const size_t nextLeft = weights->letter == 'a' ? 1 : 0;
        if ((weights->letter == 'a' || weights->letter == 'l') && nextLeft < weights->numbers.size()) {
            shape.flags |= NEXT_LEFT_WEIGHTED;
            packed |= packWeight(weights->numbers[nextLeft]) << 16;
        }
        shape.data[KEY_WEIGHTS] = std::bit_cast<float>(packed);
    }
    return shape;
}

/// What follows a key's time and value.
Shape readShape(KeyTokens& tokens) {
    using namespace KeyFlags;
    const Token kind = tokens.peek();
    if (!kind.beginsKind())
        return {};
    tokens.next();
    Shape shape;
    if (kind.letter == 'U') {
        shape = readCubic(tokens);
    } else if (kind.letter == 'C') {
        // "n" takes the next key's value.
        const std::optional<Detail> which = readDetail(tokens, [](char) { return size_t{0}; });
        shape.flags = which && which->letter == 'n' ? CONSTANT | CONSTANT_NEXT : CONSTANT;
    }
    while (readDetail(tokens, [](char) { return ANY_COUNT; })) {
    }
    return shape;
}

void appendKey(FBXKeys& keys, int64_t time, float value, const Shape& shape) {
    keys.times.push_back(time);
    keys.values.push_back(value);
    const bool continuesRun = !keys.flags.empty() && keys.flags.back() == shape.flags &&
                              std::equal(shape.data.begin(), shape.data.end(), keys.data.end() - KEY_DATA_SIZE) &&
                              keys.runLengths.back() < std::numeric_limits<int32_t>::max();
    if (continuesRun) {
        ++keys.runLengths.back();
        return;
    }
    keys.runLengths.push_back(1);
    keys.flags.push_back(shape.flags);
    keys.data.insert(keys.data.end(), shape.data.begin(), shape.data.end());
}

} // namespace

double withinFloatRange(double number, double ifNoNumber) {
    constexpr double LARGEST = std::numeric_limits<float>::max();
    return std::isnan(number) ? ifNoNumber : std::clamp(number, -LARGEST, LARGEST);
}

FBXKeys readFBX6Keys(const FBXRecord& channel) {
    std::vector<double> decoded;
    KeyTokens tokens(channel["Key"], decoded);
    FBXKeys keys;
    // Each key takes two numbers at least, which bounds what a count in the file can ask for. Where there are more keys
    // than it says, the times and values move once, to room for as many as the numbers can make; the load is charged
    // with both rooms, which are held beside the numbers that the keys are read from.
    const size_t most = tokens.bound() / 2;
    const auto expected =
        static_cast<size_t>(std::clamp<int64_t>(channel["KeyCount"].integer(), 0, static_cast<int64_t>(most)));
    if (LoadBudget* load = LoadBudget::current())
        load->takeBytes((expected + most) * (sizeof(int64_t) + sizeof(float)));
    keys.times.reserve(expected);
    keys.values.reserve(expected);
    for (Token time; (time = tokens.next()).kind != Token::Kind::End;) {
        if (!time.isNumber())
            continue; // What is left of a key of a kind not known here.
        const Token value = tokens.peek();
        if (!value.isNumber())
            break;
        tokens.next();
        if (keys.times.size() == keys.times.capacity()) {
            keys.times.reserve(most);
            keys.values.reserve(most);
        }
        appendKey(keys, time.ticks, static_cast<float>(withinFloatRange(value.number)), readShape(tokens));
    }
    return keys;
}

AnimationCurve makeCurve(FBXKeys&& in) {
    AnimationCurve curve;
    if (LoadBudget* load = LoadBudget::current())
        load->takeBytes(in.times.size() * sizeof(Key));
    curve.keys.reserve(in.times.size());
    for (size_t i = 0; i < in.times.size(); ++i)
        curve.keys.push_back({.time = in.times[i], .value = finiteNumber(in.values[i])});
    std::vector<int64_t>().swap(in.times);
    std::vector<float>().swap(in.values);

    std::vector<Key>& keys = curve.keys;
    const KeyAttributes attributes(in, keys.size());
    for (size_t i = 0; i < keys.size(); ++i)
        shapeStretch(keys[i], attributes.flagsOf(i), attributes.dataOf(i));
    std::optional<float> fromLeft;
    for (size_t i = 0; i < keys.size(); ++i) {
        const int32_t flags = attributes.flagsOf(i);
        const KeyData data = attributes.dataOf(i);
        const Slopes slopes = slopesOf(keys, i, flags, data, fromLeft);
        keys[i].startSlope = narrowSlope(slopes.right);
        if (i > 0)
            keys[i - 1].endSlope = narrowSlope(slopes.left);
        // The second float of tension, continuity and bias is no value for the next key.
        fromLeft = hasTensionContinuityBias(flags) ? std::nullopt : std::optional(data[1]);
    }
    return curve;
}

} // namespace Zorvik
