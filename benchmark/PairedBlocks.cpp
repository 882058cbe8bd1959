#include "benchmark/PairedBlocks.h"

#include <algorithm>
#include <stdexcept>

PairedBlocks::PairedBlocks(const std::vector<PairedRatio>& ratios)
    : ratios(ratios), measured(ratios.size(), true), pairsStarted(ratios.size(), 0), current(ratios.size() - 1),
      secondHalf(false)
{
    if (ratios.empty())
        throw std::invalid_argument("paired blocks need a ratio");
}

PairedBlocks::Block PairedBlocks::next()
{
    if (!secondHalf) {
        do
            current = (current + 1) % ratios.size();
        while (!measured[current]);
        ++pairsStarted[current];
    }
    const PairedRatio& ratio = ratios[current];
    const bool numeratorFirst = pairsStarted[current] % 2 == 1;
    const bool numeratorNow = numeratorFirst != secondHalf;
    secondHalf = !secondHalf;
    return {ratio.row, pairsStarted[current], numeratorNow ? ratio.numerator : ratio.denominator};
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
