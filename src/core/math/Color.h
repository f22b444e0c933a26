#pragma once

#include <cstdint>

namespace Zorvik {

/// Only the constructors and `setValue` keep the components in [0, 1]; the fields take any value.
struct Color {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 1.0f;

    /// Not constant: scripts may assign to them, and every later reader sees that.
    static Color BLACK, WHITE, GRAY, RED, GREEN, BLUE, CYAN, MAGENTA, YELLOW, ORANGE, PURPLE, PINK, BROWN;

    constexpr Color() = default;
    /// Takes the absolute value of each component and caps it at 1, so -0.5 becomes 0.5.
    constexpr Color(float r, float g, float b, float a) : r(limit(r)), g(limit(g)), b(limit(b)), a(limit(a)) {}
    constexpr Color(uint8_t r, uint8_t g, uint8_t b, uint8_t a)
        : r(r / 255.0f), g(g / 255.0f), b(b / 255.0f), a(a / 255.0f) {}

    constexpr void setValue(float red, float green, float blue, float alpha) { *this = {red, green, blue, alpha}; }
    constexpr void setValue(uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha) {
        *this = {red, green, blue, alpha};
    }

    constexpr bool operator==(const Color&) const = default;

private:
    static constexpr float limit(float value) {
        const float magnitude = value <= 0.0f ? 0.0f - value : value;
        return magnitude < 1.0f ? magnitude : 1.0f;
    }
};

inline constinit Color Color::BLACK{0.0f, 0.0f, 0.0f, 1.0f};
inline constinit Color Color::WHITE{1.0f, 1.0f, 1.0f, 1.0f};
inline constinit Color Color::GRAY{0.5f, 0.5f, 0.5f, 1.0f};
inline constinit Color Color::RED{1.0f, 0.0f, 0.0f, 1.0f};
inline constinit Color Color::GREEN{0.0f, 1.0f, 0.0f, 1.0f};
inline constinit Color Color::BLUE{0.0f, 0.0f, 1.0f, 1.0f};
inline constinit Color Color::CYAN{0.0f, 1.0f, 1.0f, 1.0f};
inline constinit Color Color::MAGENTA{1.0f, 0.0f, 1.0f, 1.0f};
inline constinit Color Color::YELLOW{1.0f, 1.0f, 0.0f, 1.0f};
inline constinit Color Color::ORANGE{1.0f, 0.5f, 0.25f, 1.0f};
inline constinit Color Color::PURPLE{0.5f, 0.0f, 0.5f, 1.0f};
inline constinit Color Color::PINK{1.0f, 0.85f, 0.89f, 1.0f};
inline constinit Color Color::BROWN{0.4f, 0.2f, 0.1f, 1.0f};

} // namespace Zorvik
