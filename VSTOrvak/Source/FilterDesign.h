#pragma once
// Biquad coefficient design: the peaking, shelving and second-order kinds, as bilinear
// transforms (prewarped at the filter frequency) of their analog prototypes.
//
// Coefficients are computed and kept in double precision: at 10 Hz and high sample rates the
// poles sit within 1e-4 of z = 1, where single-precision coefficients misplace them badly
// enough to change the gain by decibels or make the filter unstable.
#include "VSTOrvak/Source/Filter.h"

// Frequencies (cycles per sample) are designed within these limits; a setting above the
// upper one (20 kHz at a low sample rate) is designed at it, so every design stays stable.
inline constexpr double kMinDesignFrequency = 1e-5;
inline constexpr double kMaxDesignFrequency = 0.49;

// The frequency a design uses for a stored frequency.
double DesignFrequency(float frequency);

// The Q that gives `bandwidth` (octaves) at the filter's editing frequency.
double BandwidthToQ(const Filter* filter, float bandwidth);
// The same at a given frequency (cycles per sample).
double BandwidthToQAt(float frequency, float bandwidth);

// The coefficients of each kind from its parameters (gain linear, frequency in cycles per
// sample). A gain of exactly 1 gives the identity for the peaking and shelving kinds.
FilterCoefficients PeakingCoefficients(float gain, float frequency, float q);
FilterCoefficients LowShelfCoefficients(float gain, float frequency, float slope);
FilterCoefficients HighShelfCoefficients(float gain, float frequency, float slope);
// Low pass, high pass, band pass (0 dB peak) and notch.
FilterCoefficients SecondOrderCoefficients(FilterType type, float frequency, float q);

// Design one set of a Filter: read parameter set `set`, write coefficient set `set`.
void DesignPeakingFilter(Filter* filter, int set);
void DesignLowShelfFilter(Filter* filter, int set);
void DesignHighShelfFilter(Filter* filter, int set);
void DesignSecondOrderFilter(Filter* filter, int set);

// The design function of a kind; null when the library cannot design it.
FilterDesignFunction DesignFunctionForType(FilterType type);
