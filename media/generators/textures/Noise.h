#pragma once

#include <cstdint>

// Integer hashing and value noise: the same numbers on every build and machine.
std::uint32_t hashInts(std::int32_t x, std::int32_t y, std::uint32_t seed);
float hash01(std::int32_t x, std::int32_t y, std::uint32_t seed);
float valueNoise(float x, float y, std::uint32_t seed);
float fractalNoise(float x, float y, std::uint32_t seed, int octaves);
