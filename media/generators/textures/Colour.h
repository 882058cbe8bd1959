#pragma once

#include <algorithm>
#include <cmath>

// Straight (not premultiplied) RGBA in 0..1, the unit every painter works in.
struct Colour {
    float r, g, b, a;
};

inline Colour rgb(float r, float g, float b) { return {r, g, b, 1.0f}; }

inline Colour mix(const Colour& x, const Colour& y, float t)
{
    return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
}

inline Colour scaled(const Colour& c, float factor) { return {c.r * factor, c.g * factor, c.b * factor, c.a}; }

inline Colour withAlpha(const Colour& c, float alpha) { return {c.r, c.g, c.b, alpha}; }

inline float clamp01(float x) { return std::min(1.0f, std::max(0.0f, x)); }

inline float smoothstep(float edge0, float edge1, float x)
{
    const float t = clamp01((x - edge0) / (edge1 - edge0));
    return t * t * (3.0f - 2.0f * t);
}

inline float fractf(float x) { return x - std::floor(x); }

// 1 inside [low, high], 0 outside: the building block of every rectangle drawn.
inline bool inside(float x, float low, float high) { return x >= low && x <= high; }

inline bool insideRect(float u, float v, float u0, float v0, float u1, float v1)
{
    return inside(u, u0, u1) && inside(v, v0, v1);
}
