/*
 * Checks the coefficients and the frequency response a filter derives from its parameters against
 * closed-form references, over sample rates, frequencies, gains and shapes. The tests take filters
 * from a FilterPool, set parameters and then read the editing coefficients or call FilterResponse;
 * no audio block runs, so the processing set plays no part. Frequencies are fractions of the
 * sample rate throughout, 0.5 being Nyquist. Filters are reused from one setting to the next, so a
 * result that depended on earlier settings would show up as an error.
 */
#include "Tests/VSTOrvak/Support/FilterPool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>

namespace {

using FilterReference::Magnitude;
using FilterReference::Response;

// Magnitude error relative to the reference; in stop bands and notches below -60 dB relative
// to -60 dB, so that a notch 166 dB deep instead of infinitely deep does not count.
double MagnitudeError(double magnitude, double reference) {
    // The floor also keeps the division defined where the reference is 0: a magnitude of 5e-9
    // there counts as an error of 5e-6.
    return std::fabs(magnitude - reference) / std::max(reference, 1e-3);
}

// Takes the rate in Hz but f0 as a fraction of it, and returns fractions.
std::vector<double> ProbeFrequencies(double rate, double f0) {
    std::vector<double> probes;
    for (double hz : {1.0, 5.0, 10.0, 15.0, 30.0, 100.0, 1000.0, 10000.0, 20000.0})
        probes.push_back(hz / rate);
    for (double fraction : {0.45, 0.49, 0.4999})
        probes.push_back(fraction);
    // The centre itself, half an octave to either side and ten percent to either side, where
    // narrow filters change quickly.
    for (double ratio : {1.0, 0.70710678, 1.41421356, 0.9, 1.1})
        probes.push_back(f0 * ratio);
    // High centres push their upper ratios past Nyquist. At 20 kHz and 44.1 kHz f0 is 0.4535:
    // times 1.1 gives 0.4989 and stays, times 1.414 gives 0.641 and goes.
    std::erase_if(probes, [](double f) { return f >= 0.5; });
    return probes;
}

// Keeps the largest error with the setting it came from, so that one expectation after the loops
// can report the worst case of a whole kind.
struct Worst {
    double error = 0.0;
    std::string where;
    void Note(double e, const std::string& w) {
        if (e > error) {
            error = e;
            where = w;
        }
    }
};

TEST(FilterDesign, MagnitudeMatchesTheKindsClosedFormAcrossRatesFrequenciesGainsAndShapes) {
    FilterPool pool;
    for (const KeyFilterKind& kind : kKeyFilterKinds) {
        Filter* filter = pool.Create(kind.type);
        Worst coefficients, response;
        // Kinds without a gain still need one entry for the loop to run; its 0 dB goes to the
        // reference but is never set on the filter.
        const std::vector<double> gains =
            kind.hasGain ? std::vector<double>{-24.0, -12.0, -0.5, 3.0, 12.0, 24.0} : std::vector<double>{0.0};
        for (double rate : {44100.0, 48000.0, 96000.0}) {
            for (double hz : {10.0, 11.0, 25.0, 100.0, 1000.0, 4000.0, 12000.0, 20000.0}) {
                // The reference gets this same rounded value, so rounding the frequency to float
                // does not count as a design error.
                const float f0 = float(hz / rate);
                SetFilterParameter(filter, kFilterParamFrequency, f0);
                for (double dB : gains) {
                    if (kind.hasGain)
                        SetFilterParameter(filter, kFilterParamGain, float(dB));
                    for (float shape : ShapeValues(kind.shapeParam)) {
                        SetFilterParameter(filter, kind.shapeParam, shape);
                        // Depends on f0 as well as the shape, since a bandwidth stands for a
                        // different Q at each frequency.
                        const double q = ReferenceShape(kind.shapeParam, f0, shape);
                        ASSERT_EQ(filter->editingCoefficients.a0, 1.0);
                        const FilterReference::Coefficients k = CoefficientsOf(filter->editingCoefficients);
                        for (double probe : ProbeFrequencies(rate, f0)) {
                            // FilterResponse takes a float, so the probe is rounded first and all
                            // three magnitudes belong to the same frequency. On the flank of a
                            // narrow notch even a small offset would matter.
                            const double f = float(probe);
                            const double reference = std::abs(Response(kind.type, dB, f0, q, f));
                            std::ostringstream where;
                            where << rate << " Hz rate, " << hz << " Hz, " << dB << " dB, shape " << shape << ", at "
                                  << f * rate << " Hz";
                            // Two separate measurements: here the coefficients are evaluated by
                            // the reference code, below the filter's own FilterResponse is asked.
                            coefficients.Note(MagnitudeError(Magnitude(k, f), reference), where.str());
                            float magnitude = 0.0f;
                            FilterResponse(filter, float(f), &magnitude, nullptr);
                            response.Note(MagnitudeError(magnitude, reference), where.str());
                        }
                    }
                }
            }
        }
        // Measured worst: 1.4e-7 for peak and shelves, 5.4e-6 at the centre of the narrowest notch.
        // Single-precision coefficients miss by 60 % to 400 % at 10 Hz and 96 kHz.
        EXPECT_LT(coefficients.error, 1e-5) << GetFilterTypeName(kind.type) << ": " << coefficients.where;
        EXPECT_LT(response.error, 1e-5) << GetFilterTypeName(kind.type) << ": " << response.where;
    }
}

TEST(FilterDesign, UnityGainPeakAndShelvesAreTheExactIdentity) {
    FilterPool pool;
    for (FilterType type : {kFilterParametricEQ, kFilterLoShelfEQ, kFilterHiShelfEQ}) {
        Filter* filter = pool.Create(type);
        for (float f : {0.0002f, 0.02f, 0.3f}) {
            SetFilterParameter(filter, kFilterParamFrequency, f);
            // A new filter already has unity gain. Going through 6 dB first makes the identity the
            // result of a redesign rather than a leftover of creation.
            SetFilterParameter(filter, kFilterParamGain, 6.0f);
            SetFilterParameter(filter, kFilterParamGain, 0.0f);
            const FilterCoefficients& k = filter->editingCoefficients;
            EXPECT_EQ(k.b0, 1.0);
            EXPECT_EQ(k.b1, 0.0);
            EXPECT_EQ(k.b2, 0.0);
            EXPECT_EQ(k.a0, 1.0);
            EXPECT_EQ(k.a1, 0.0);
            EXPECT_EQ(k.a2, 0.0);
        }
    }
}

// Response index 0.0 is DC and 0.5 is Nyquist. The settings reach from f0 = 2.6e-5 (10 Hz at 384
// kHz) to 0.4875 (3900 Hz at 8 kHz), close to both ends of the range.
TEST(FilterDesign, LowPassPassesDcAndStopsNyquistBandPassPeaksAtUnity) {
    FilterPool pool;
    Filter* lowpass = pool.Create(kFilterLowpass);
    Filter* bandpass = pool.Create(kFilterBandpass);
    for (double rate : {8000.0, 44100.0, 384000.0}) {
        for (double hz : {10.0, 1000.0, 3900.0}) {
            const float f0 = float(hz / rate);
            SetFilterParameter(lowpass, kFilterParamFrequency, f0);
            SetFilterParameter(lowpass, kFilterParamQ, 0.70710677f);
            const FilterReference::Coefficients k = CoefficientsOf(lowpass->editingCoefficients);
            // At 10 Hz and 384 kHz this gain is the quotient of two coefficient sums of only about
            // 2.7e-8, hence a wider tolerance than at Nyquist.
            EXPECT_NEAR(Magnitude(k, 0.0), 1.0, 1e-7) << rate << " " << hz;
            EXPECT_NEAR(Magnitude(k, 0.5), 0.0, 1e-12) << rate << " " << hz;

            SetFilterParameter(bandpass, kFilterParamFrequency, f0);
            float centre = 0.0f;
            FilterResponse(bandpass, f0, &centre, nullptr);
            EXPECT_NEAR(centre, 1.0f, 1e-5f) << rate << " " << hz;
        }
    }
}

TEST(FilterDesign, BandwidthToQFollowsTheFrequency) {
    FilterPool pool;
    Filter* filter = pool.Create(kFilterParametricEQ);
    SetFilterParameter(filter, kFilterParamFrequency, float(1000.0 / 44100.0));
    EXPECT_NEAR(BandwidthToQ(filter, 1.0f), 0.4911, 0.0001);
    // No bandwidth has been set, so this Q follows from the default of 1.0 and the new frequency.
    EXPECT_NEAR(GetFilterParameter(filter, kFilterParamQ), 0.4911f, 0.0001f);
    // Same bandwidth, another frequency: another Q.
    SetFilterParameter(filter, kFilterParamFrequency, float(10000.0 / 44100.0));
    EXPECT_EQ(GetFilterParameter(filter, kFilterParamBandwidth), 1.0f);
    EXPECT_NEAR(GetFilterParameter(filter, kFilterParamQ), FilterReference::BandwidthToQ(10000.0 / 44100.0, 1.0), 1e-6);
}

TEST(FilterDesign, PeakAtPlus12DbReachesItsGainAtTheCentre) {
    FilterPool pool;
    Filter* filter = pool.Create(kFilterParametricEQ);
    SetFilterParameter(filter, kFilterParamGain, 12.0f);
    // The phase starts at 1 so that the check below fails if FilterResponse does not write it. 12
    // dB is 10^(12/20) = 3.981.
    float magnitude = 0.0f, phase = 1.0f;
    FilterResponse(filter, 0.022675737f, &magnitude, &phase);
    EXPECT_NEAR(magnitude, 3.981f, 0.001f);
    EXPECT_NEAR(phase, 0.0f, 1e-5f);
}

TEST(FilterDesign, FrequenciesBeyondHalfTheRateAreDesignedAtTheUpperLimit) {
    // 20 kHz at 8 kHz: the stored frequency stays, the design stays stable below Nyquist.
    FilterPool pool;
    for (const KeyFilterKind& kind : kKeyFilterKinds) {
        Filter* high = pool.Create(kind.type);
        Filter* limit = pool.Create(kind.type);
        SetFilterParameter(high, kFilterParamFrequency, 2.5f);
        SetFilterParameter(limit, kFilterParamFrequency, float(kMaxDesignFrequency));
        // Both filters get the same gain and shape, which leaves the frequency as their only
        // difference. Kinds without a gain ignore that call.
        for (Filter* f : {high, limit}) {
            SetFilterParameter(f, kFilterParamGain, 12.0f);
            SetFilterParameter(f, kind.shapeParam, ShapeValues(kind.shapeParam).back());
        }
        // The limit applies to the design alone; the getter returns the value as it was set.
        EXPECT_EQ(GetFilterParameter(high, kFilterParamFrequency), 2.5f);
        const FilterReference::Coefficients a = CoefficientsOf(high->editingCoefficients);
        const FilterReference::Coefficients b = CoefficientsOf(limit->editingCoefficients);
        EXPECT_NEAR(a.a1, b.a1, 1e-6) << GetFilterTypeName(kind.type);
        EXPECT_NEAR(a.a2, b.a2, 1e-6) << GetFilterTypeName(kind.type);
        // With a0 at 1, a2 is the product of the two poles, so a magnitude of 1 or more would put
        // at least one of them on or outside the unit circle.
        EXPECT_LT(std::fabs(a.a2), 1.0) << GetFilterTypeName(kind.type);
    }
}

} // namespace
