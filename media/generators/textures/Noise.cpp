/*
 * Turns integer grid points into repeatable pseudo-random numbers and builds smooth noise from
 * them. valueNoise blends the hashed values at the four grid corners round a point, and
 * fractalNoise sums finer and fainter layers of that. No state is kept between calls.
 */
#include "Noise.h"

#include <cmath>

std::uint32_t hashInts(std::int32_t x, std::int32_t y, std::uint32_t seed)
{
    std::uint32_t h = seed * 0x9E3779B9u;
    h ^= static_cast<std::uint32_t>(x) * 0x85EBCA6Bu;
    h = (h << 13) | (h >> 19);
    h ^= static_cast<std::uint32_t>(y) * 0xC2B2AE35u;
    h ^= h >> 16;
    h *= 0x7FEB352Du;
    h ^= h >> 15;
    h *= 0x846CA68Bu;
    h ^= h >> 16;
    return h;
}

// Keeping the top 24 bits makes the conversion to float exact, so the result can be 0 but stays
// below 1.
float hash01(std::int32_t x, std::int32_t y, std::uint32_t seed)
{
    return static_cast<float>(hashInts(x, y, seed) >> 8) / 16777216.0f;
}

float valueNoise(float x, float y, std::uint32_t seed)
{
    // Floor, not a plain cast, so that -0.3 falls in cell -1 with offset 0.7.
    const float fx = std::floor(x);
    const float fy = std::floor(y);
    const auto ix = static_cast<std::int32_t>(fx);
    const auto iy = static_cast<std::int32_t>(fy);
    float tx = x - fx;
    float ty = y - fy;
    tx = tx * tx * (3.0f - 2.0f * tx);
    ty = ty * ty * (3.0f - 2.0f * ty);
    const float a = hash01(ix, iy, seed);
    const float b = hash01(ix + 1, iy, seed);
    const float c = hash01(ix, iy + 1, seed);
    const float d = hash01(ix + 1, iy + 1, seed);
    return (a + (b - a) * tx) + ((c + (d - c) * tx) - (a + (b - a) * tx)) * ty;
}

float fractalNoise(float x, float y, std::uint32_t seed, int octaves)
{
    float sum = 0.0f;
    float amplitude = 0.5f;
    float total = 0.0f;
    for (int i = 0; i < octaves; ++i) {
        sum += valueNoise(x, y, seed + static_cast<std::uint32_t>(i) * 101u) * amplitude;
        total += amplitude;
        x *= 2.03f;
        y *= 2.03f;
        amplitude *= 0.5f;
    }
    // Dividing by the weights used keeps the result in 0 to 1: three octaves add up to 0.875.
    // octaves must be at least 1, or this is 0 / 0.
    return sum / total;
}
