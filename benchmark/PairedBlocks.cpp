/*
 * Orders the blocks of a paired run and places the camera for each pair. warmUp() lists the phases
 * once; next() then hands out the blocks one at a time, two calls to a pair, keeping its place
 * between calls in current, pairsStarted and secondHalf. measureOnly() narrows the mask that
 * next() steps through.
 */
#include "benchmark/PairedBlocks.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

float pairPathPosition(int pair, float shift)
{
    // The bits of pair - 1 mirrored about the binary point.
    double position = 0;
    double digit = 0.5;
    for (unsigned n = unsigned(std::max(pair - 1, 0)); n != 0; n >>= 1, digit /= 2)
        position += (n & 1u) * digit;
    // Adding the shift can pass 1, so only the fraction is kept: pair 4 gives 0.75, and with a
    // shift of 0.5 it wraps from 1.25 to 0.25.
    position += shift;
    return float(position - std::floor(position));
}

float stretchFraction(float place)
{
    return 1 - std::abs(1 - 2 * place);
}

PairedBlocks::PairedBlocks(const std::vector<PairedRatio>& ratios, float pathShift)
    : ratios(ratios), pathShift(pathShift), measured(ratios.size(), true), pairsStarted(ratios.size(), 0), current(ratios.size() - 1),
      secondHalf(false)
{
    if (ratios.empty())
        throw std::invalid_argument("paired blocks need a ratio");
}

std::vector<PairedBlocks::Block> PairedBlocks::warmUp() const
{
    std::vector<Block> blocks;
    for (const PairedRatio& ratio : ratios) {
        for (int phase : {ratio.numerator, ratio.denominator}) {
            if (std::none_of(blocks.begin(), blocks.end(), [&](const Block& b) { return b.phase == phase; }))
                blocks.push_back({warmUpRatio, 0, phase, 0.0f});
        }
    }
    return blocks;
}

PairedBlocks::Block PairedBlocks::next()
{
    // Only a new pair moves on to another ratio, so narrowing the set between two halves still
    // lets the open pair finish. The loop ends because at least one ratio stays measured.
    if (!secondHalf) {
        do
            current = (current + 1) % ratios.size();
        while (!measured[current]);
        ++pairsStarted[current];
    }
    const PairedRatio& ratio = ratios[current];
    const bool numeratorFirst = pairsStarted[current] % 2 == 1;
    // Pair 1 gives numerator then denominator, pair 2 denominator then numerator.
    const bool numeratorNow = numeratorFirst != secondHalf;
    secondHalf = !secondHalf;
    return {ratio.row, pairsStarted[current], numeratorNow ? ratio.numerator : ratio.denominator,
            pairPathPosition(pairsStarted[current], pathShift)};
}

bool PairedBlocks::measureOnly(const std::vector<int>& rows)
{
    std::vector<bool> chosen(ratios.size(), false);
    bool any = false;
    for (size_t i = 0; i < ratios.size(); ++i) {
        chosen[i] = std::find(rows.begin(), rows.end(), ratios[i].row) != rows.end();
        any = any || chosen[i];
    }
    if (any)
        measured = chosen;
    return any;
}
