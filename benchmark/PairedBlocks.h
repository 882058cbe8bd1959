#pragma once

#include <string>
#include <vector>

// A block goes on past its seconds until it has counted this many frames.
const unsigned minimumBlockFrames = 2;

// A ratio measured in paired blocks: its row of the ratio table and its two phases.
struct PairedRatio {
    int row;
    int numerator;
    int denominator;
};

// How a precision run measures its ratios: the two phases of each ratio alternate in
// short blocks, side by side, so a load that comes and goes weighs on both sides of a
// pair alike. Each block counts its frames after a settle that follows the switch.
struct PairedBlocksOptions {
    std::vector<PairedRatio> ratios;
    float blockSeconds = 1.0f;  // counted
    float settleSeconds = 0.25f; // dropped after every switch
    float maxSeconds = 0;       // the run's own limit; 0: none
    float pathShift = 0;        // in [0, 1): where this program run's camera positions start
};

// Where on its phase's counted stretch of camera path the pair-th pair of a ratio (from 1)
// holds the camera, in [0, 1). Both blocks of a pair stand at the same place, so they see
// the same view whatever their frame rates; the places follow the van der Corput sequence
// (0, 1/2, 1/4, 3/4, ...), so any run of 2^k pairs has one in every 2^-k of the stretch,
// shifted as a whole by `shift` so that program runs together cover the stretch.
float pairPathPosition(int pair, float shift);

// Where on the counted stretch, from its start (0) to its end (1), a pair's place holds the
// camera: out along the stretch over the first half of the places and back over the second.
// Each part of the stretch is met as often as before, but the places now go round a closed
// loop, so a ratio that changes from one end of the stretch to the other shows no step where
// the places wrap, and two places half the path apart balance a ratio that changes evenly.
float stretchFraction(float place);

// The order of the blocks. A ratio's pairs alternate their order (A B, then B A), so a
// steady drift weighs on both sides alike over two pairs; the ratios take turns, one
// pair each. The set of ratios measured can narrow as they settle.
class PairedBlocks {
public:
    struct Block {
        int ratio; // row of the ratio table; warmUpRatio for a phase's warm-up
        int pair;  // of that ratio, from 1
        int phase;
        float pathPosition; // the same for both blocks of a pair: pairPathPosition
    };

    static constexpr int warmUpRatio = -1;

    explicit PairedBlocks(const std::vector<PairedRatio>& ratios, float pathShift = 0);

    // The warm-up: one block of each phase of the ratios, in the order they first come. A
    // block of the warm-up is one frame: the first frame of a phase in a process compiles and
    // links its programs, has llvmpipe make its shaders' code and loads its textures; the
    // frames after it cost what any later block's frames do.
    std::vector<Block> warmUp() const;

    Block next();
    // From the next pair on, only the ratios of these rows; rows not measured here are
    // left aside. False (and nothing changes) when no row is one of them.
    bool measureOnly(const std::vector<int>& rows);

private:
    std::vector<PairedRatio> ratios;
    float pathShift;
    std::vector<bool> measured;
    std::vector<int> pairsStarted;
    size_t current;
    bool secondHalf;
};
