#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Zorvik::Test {

/// Takes the place of the log's sinks while it lives, and keeps what any thread logs. Make and drop it only while no
/// other thread logs.
class LogCapture {
public:
    using Lines = std::vector<std::string>;

    LogCapture();
    ~LogCapture();

    /// Everything in order, as the console would show it: "text", "WARNING - text", "ERROR - text".
    [[nodiscard]] Lines lines() const;

    /// The texts of one kind, without a prefix.
    [[nodiscard]] Lines messages() const;
    [[nodiscard]] Lines warnings() const;
    [[nodiscard]] Lines errors() const;

    /// How many of `lines` contain the text.
    [[nodiscard]] int count(std::string_view text) const;
    [[nodiscard]] bool contains(std::string_view text) const { return count(text) > 0; }
    [[nodiscard]] bool isEmpty() const { return lines().empty(); }

    void clear();

private:
    struct State;
    std::unique_ptr<State> state;
};

} // namespace Zorvik::Test
