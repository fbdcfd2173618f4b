/*
 * Plain value types for colours and texture coordinates, usable in constant expressions.
 * Conversions run one way, from opaque bytes to bytes with alpha to floats: the constructors
 * taking another colour are implicit, so a narrower colour can be passed where a wider one is
 * expected, and nothing here converts back. Named constants are declared inside each struct and
 * defined after it, because the type is still incomplete within its own body.
 */
#pragma once

#include <cstdint>

namespace engine {

// An opaque colour, one byte per channel.
struct Color3B {
    // The defaults make a Color3B black, the same value as BLACK.
    uint8_t r = 0;
    uint8_t g = 0;
    uint8_t b = 0;

    constexpr Color3B() = default;
    constexpr Color3B(uint8_t r_, uint8_t g_, uint8_t b_) : r(r_), g(g_), b(b_) {}

    static const Color3B WHITE;
    static const Color3B BLACK;
    static const Color3B RED;
    static const Color3B GREEN;
    static const Color3B BLUE;

    bool operator==(const Color3B& c) const { return r == c.r && g == c.g && b == c.b; }
    bool operator!=(const Color3B& c) const { return !(*this == c); }
};

inline constexpr Color3B Color3B::WHITE{255, 255, 255};
inline constexpr Color3B Color3B::BLACK{0, 0, 0};
inline constexpr Color3B Color3B::RED{255, 0, 0};
inline constexpr Color3B Color3B::GREEN{0, 255, 0};
inline constexpr Color3B Color3B::BLUE{0, 0, 255};

// A colour with opacity, one byte per channel.
struct Color4B {
    uint8_t r = 0;
    uint8_t g = 0;
    uint8_t b = 0;
    // Alpha also starts at 0, so a default Color4B is fully transparent and not equal to BLACK,
    // whose alpha is 255.
    uint8_t a = 0;

    constexpr Color4B() = default;
    constexpr Color4B(uint8_t r_, uint8_t g_, uint8_t b_, uint8_t a_) : r(r_), g(g_), b(b_), a(a_) {}
    // Opaque unless told otherwise: Color3B::RED becomes (255, 0, 0, 255).
    constexpr Color4B(const Color3B& c, uint8_t a_ = 255) : r(c.r), g(c.g), b(c.b), a(a_) {}

    static const Color4B WHITE;
    static const Color4B BLACK;

    bool operator==(const Color4B& c) const { return r == c.r && g == c.g && b == c.b && a == c.a; }
    bool operator!=(const Color4B& c) const { return !(*this == c); }
};

inline constexpr Color4B Color4B::WHITE{255, 255, 255, 255};
inline constexpr Color4B Color4B::BLACK{0, 0, 0, 255};

// A colour with opacity, channels 0..1.
struct Color4F {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 0.0f;

    constexpr Color4F() = default;
    constexpr Color4F(float r_, float g_, float b_, float a_) : r(r_), g(g_), b(b_), a(a_) {}
    // Colour bytes are divided by 255, so 255 gives 1.0 and 51 gives 0.2; a_ is already on the
    // 0..1 scale and is stored unchanged.
    constexpr Color4F(const Color3B& c, float a_ = 1.0f)
        : r(c.r / 255.0f), g(c.g / 255.0f), b(c.b / 255.0f), a(a_) {}
    constexpr Color4F(const Color4B& c)
        : r(c.r / 255.0f), g(c.g / 255.0f), b(c.b / 255.0f), a(c.a / 255.0f) {}

    static const Color4F WHITE;
    static const Color4F BLACK;

    // Exact comparison without tolerance, so channels reached by different arithmetic may differ.
    bool operator==(const Color4F& c) const { return r == c.r && g == c.g && b == c.b && a == c.a; }
    bool operator!=(const Color4F& c) const { return !(*this == c); }
};

inline constexpr Color4F Color4F::WHITE{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr Color4F Color4F::BLACK{0.0f, 0.0f, 0.0f, 1.0f};

// A texture coordinate.
struct Tex2F {
    // Nothing clamps these; values outside 0..1 are kept.
    float u = 0.0f;
    float v = 0.0f;

    constexpr Tex2F() = default;
    constexpr Tex2F(float u_, float v_) : u(u_), v(v_) {}

    bool operator==(const Tex2F& t) const { return u == t.u && v == t.v; }
    bool operator!=(const Tex2F& t) const { return !(*this == t); }
};

}  // namespace engine
