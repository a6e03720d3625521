/*
 * Plain colour values in two byte forms and one float form, white by default and opaque where
 * there is an alpha. Conversion runs one way, from three bytes to four, then from four bytes to
 * floats.
 */
#pragma once

#include <cstdint>

namespace bb {

struct Color3B {
    uint8_t r = 255, g = 255, b = 255;
    constexpr bool operator==(const Color3B&) const = default;
    static constexpr Color3B white() { return {255, 255, 255}; }
    static constexpr Color3B black() { return {0, 0, 0}; }
    static constexpr Color3B red() { return {255, 0, 0}; }
    static constexpr Color3B green() { return {0, 255, 0}; }
    static constexpr Color3B blue() { return {0, 0, 255}; }
    static constexpr Color3B yellow() { return {255, 255, 0}; }
    static constexpr Color3B gray() { return {166, 166, 166}; }
};

struct Color4B {
    uint8_t r = 255, g = 255, b = 255, a = 255;
    constexpr Color4B() = default;
    constexpr Color4B(uint8_t r_, uint8_t g_, uint8_t b_, uint8_t a_) : r(r_), g(g_), b(b_), a(a_) {}
    constexpr Color4B(Color3B c, uint8_t a_ = 255) : r(c.r), g(c.g), b(c.b), a(a_) {}
    constexpr bool operator==(const Color4B&) const = default;
};

struct Color4F {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr Color4F() = default;
    constexpr Color4F(float r_, float g_, float b_, float a_) : r(r_), g(g_), b(b_), a(a_) {}
    // Maps 0..255 onto 0..1, so 166 becomes about 0.651. A Color3B needs an explicit Color4B step
    // to pass as a Color4F, since C++ chains only one implicit user conversion.
    constexpr Color4F(Color4B c) : r(c.r / 255.f), g(c.g / 255.f), b(c.b / 255.f), a(c.a / 255.f) {}
    constexpr bool operator==(const Color4F&) const = default;
};

}  // namespace bb
