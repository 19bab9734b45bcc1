#pragma once
// The engine's per-sample kernel and what it works on: the running state of the audio path, the
// settings of one block, and one kernel per instruction set, chosen at run time.
//
// A kernel runs a block in chunks of kKavrelChunk frames, each in passes: the recursions (key
// filters and detector, envelope, limiter) stay sample by sample with their states in registers,
// while everything between them runs many samples at a time.
#include <cstdint>

#include "VSTOrvak/Source/FilterBlock.h"

inline constexpr std::int32_t kKavrelChunk = 128;

// The running state of the audio path and the constants of the rate. The owner sizes the delay
// lines and fills the smoothing powers; the kernel alone updates the rest while it runs.
struct KavrelEngineState {
    // Delay lines: `lineLength` samples each, a chunk longer than the look-ahead ever reaches, so
    // that a chunk's samples can go in before its delayed ones come out.
    std::int32_t lineLength = 0;
    float* delay[2] = {};
    float* levelDelay = nullptr;
    // (1 - gain smoothing coefficient)^k for k = 0..kKavrelChunk.
    const double* smoothingPowers = nullptr;
    double rmsCoefficient = 0.0;
    std::int32_t holdLength = 0;
    float holdCap = 0.0f;

    // Detector and envelope. The smoothed states are doubles: in single precision a slow
    // smoothing stops short of its target once a step falls below half an ulp.
    double meanSquare = 0.0;
    double smoothedLevel = -60.0; // dB
    double previousGain = 0.0;    // dB
    std::int32_t holdCounter = 0;
    double inputGain = 0.0;    // linear, gliding to the workspace's
    double outputGain = 0.0;   // linear
    std::int32_t position = 0; // where the next sample goes into the delay lines
    std::int32_t offset = 0;   // <= 0: the read position relative to it, gliding to the target
    float envelope[2] = {};    // limiter, per channel
};

// Everything one block reads, taken at its start, and what it gives back.
struct KavrelBlock {
    std::int32_t frames = 0;
    float* const* in = nullptr;
    float* const* out = nullptr;
    // The key: the side chain (or, without one, input 0 unscaled), input keyChannel alone, or
    // the mean of every input (keyChannel -1).
    const float* sideChain = nullptr;
    bool keyIsSideChain = false;
    std::int32_t keyChannel = -1;

    // The transfer curve: boundary levels and outputs (dB) and per entry the slope; entry 0
    // lies below the first active zone, entry z + 1 is zone z.
    float tableIn[8] = {};
    float tableOut[8] = {};
    float slopes[8] = {};
    std::int32_t firstActive = 0;
    std::int32_t top = 0;
    float firstIn = 0.0f;
    float gainBelow = 0.0f;
    // Per entry, as the slopes.
    float attack[8] = {};
    float release[8] = {};
    // After a curve change the coefficients are held to these bounds up to frame boundLast of
    // the block (-1: not at all).
    float attackBound = 1000.0f;
    float releaseBound = 1000.0f;
    std::int32_t boundLast = -1;

    double inputGain = 1.0; // linear targets
    double outputGain = 1.0;
    double keyGain = 1.0;
    bool rms = false;
    std::int32_t audition = 0;
    bool bypass = false;
    bool limiter = false;
    float limiterAttack = 1.0f;
    float limiterRelease = 1.0f;
    std::int32_t targetOffset = 0; // <= 0
    std::int32_t numFilters = 0;
    FilterBlock* filters[3] = {};
    std::uint32_t seed = 1; // denormal noise; handed back advanced

    // Meters of the block.
    float maxLevel = -1000.0f;       // dB
    float gainAtMaxLevel = -1000.0f; // dB
    float maxOutput = 0.0f;          // linear
    float lowestGain = 0.0f;         // dB, relative to the gain below the first zone
    float highestGain = 0.0f;
    float inPeak[2] = {};
    float outPeak[2] = {};
};

using KavrelKernelProcess = void (*)(KavrelEngineState& state, KavrelBlock& block);

struct KavrelKernel {
    const char* name;
    // [channels - 1][number of key filters]
    KavrelKernelProcess process[2][4];
    // levels[k] = FastLinearToDecibels(linears[k]) and gains[k] = FastDecibelsToLinear(gains[k]),
    // bit for bit, many at a time. Arrays are read and written up to count rounded up to eight.
    void (*linearToDecibels)(const float* linears, float* levels, std::int32_t count);
    void (*decibelsToLinear)(float* gains, std::int32_t count);
};

// The kernel for any x86-64 (or other) processor.
const KavrelKernel& KavrelBaselineKernel();
// The kernel for processors with AVX2 and FMA; null when this processor or build has none.
const KavrelKernel* KavrelAvx2Kernel();
// The fastest kernel this processor runs.
const KavrelKernel& KavrelBestKernel();
