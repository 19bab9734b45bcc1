/*
 * Turns a Filter's gain, frequency and Q or slope into the five coefficients that
 * FilterProcessSample runs on. DesignFunctionForType picks a design function for a kind; that
 * function reads one parameter set, calls the matching coefficient formula and writes the
 * coefficient set of the same number. The formulas themselves touch no Filter, and each one takes
 * its frequency through DesignFrequency's limits.
 */
#include "VSTOrvak/Source/FilterDesign.h"

#include "VSTOrvak/Source/Decibels.h"

#include <cmath>
#include <numbers>

namespace {

constexpr FilterCoefficients kIdentity{1.0, 0.0, 0.0, 1.0, 0.0, 0.0};

// Divides by a0 because the per-sample recursion has no a0 term and takes it as 1.
FilterCoefficients Normalized(double b0, double b1, double b2, double a0, double a1, double a2) {
    return {b0 / a0, b1 / a0, b2 / a0, 1.0, a1 / a0, a2 / a0};
}

double AngularFrequency(float frequency) { return 2.0 * std::numbers::pi * DesignFrequency(frequency); }

} // namespace

double DesignFrequency(float frequency) {
    // The negated comparison also catches NaN, which ends up at the lower limit. At the other end,
    // 20 kHz at a 32 kHz sample rate is 0.625 and is designed at 0.49.
    if (!(frequency >= kMinDesignFrequency))
        return kMinDesignFrequency;
    return frequency > kMaxDesignFrequency ? kMaxDesignFrequency : double(frequency);
}

double BandwidthToQAt(float frequency, float bandwidth) {
    // Bandwidth in octaves to Q, corrected for the bilinear transform's compression towards
    // half the sample rate.
    static constexpr float kFit[3] = {0.99943435f, -0.70890266f, -2.3372357f};
    return EvaluatePolynomial(DesignFrequency(frequency), kFit, 2) / (2.0 * double(bandwidth));
}

// The result fits the editing frequency at the time of the call; it does not follow later
// frequency changes.
double BandwidthToQ(const Filter* filter, float bandwidth) {
    return BandwidthToQAt(filter->editing.frequency.load(std::memory_order_relaxed), bandwidth);
}

FilterCoefficients PeakingCoefficients(float gain, float frequency, float q) {
    if (gain == 1.0f)
        return kIdentity;
    // The root splits the gain between numerator and denominator. For gain 4, a is 2, and at the
    // centre frequency the response is (alpha * 2) / (alpha / 2) = 4. Gain must be above 0, since
    // a is also a divisor.
    const double a = std::sqrt(double(gain));
    const double w0 = AngularFrequency(frequency);
    const double alpha = std::sin(w0) / (2.0 * q);
    const double c = std::cos(w0);
    return Normalized(1.0 + alpha * a, -2.0 * c, 1.0 - alpha * a, 1.0 + alpha / a, -2.0 * c, 1.0 - alpha / a);
}

namespace {

struct ShelfTerms {
    double a, c, beta;
};

// For slopes above 0 and up to 1 the radicand is at least 2a, so the root stays real. Gain 4 with
// slope 1 gives a = 2 and 5 / 1 - 1 = 4, hence beta = 2 sin(w0).
ShelfTerms Shelf(float gain, float frequency, float slope) {
    const double a = std::sqrt(double(gain));
    const double w0 = AngularFrequency(frequency);
    return {a, std::cos(w0), std::sin(w0) * std::sqrt((a * a + 1.0) / slope - (a - 1.0) * (a - 1.0))};
}

} // namespace

// The response is the full gain at 0 Hz and 1 at half the sample rate; HighShelfCoefficients has
// the two ends swapped.
FilterCoefficients LowShelfCoefficients(float gain, float frequency, float slope) {
    if (gain == 1.0f)
        return kIdentity;
    const auto [a, c, beta] = Shelf(gain, frequency, slope);
    return Normalized(a * ((a + 1.0) - (a - 1.0) * c + beta), 2.0 * a * ((a - 1.0) - (a + 1.0) * c),
                      a * ((a + 1.0) - (a - 1.0) * c - beta), (a + 1.0) + (a - 1.0) * c + beta,
                      -2.0 * ((a - 1.0) + (a + 1.0) * c), (a + 1.0) + (a - 1.0) * c - beta);
}

FilterCoefficients HighShelfCoefficients(float gain, float frequency, float slope) {
    if (gain == 1.0f)
        return kIdentity;
    const auto [a, c, beta] = Shelf(gain, frequency, slope);
    return Normalized(a * ((a + 1.0) + (a - 1.0) * c + beta), -2.0 * a * ((a - 1.0) + (a + 1.0) * c),
                      a * ((a + 1.0) + (a - 1.0) * c - beta), (a + 1.0) - (a - 1.0) * c + beta,
                      2.0 * ((a - 1.0) - (a + 1.0) * c), (a + 1.0) - (a - 1.0) * c - beta);
}

FilterCoefficients SecondOrderCoefficients(FilterType type, float frequency, float q) {
    const double w0 = AngularFrequency(frequency);
    const double c = std::cos(w0);
    const double alpha = std::sin(w0) / (2.0 * q);
    // 1 - c and 1 + c without cancellation near 0 and near half the sample rate.
    const double half = 0.5 * w0;
    // Uses 1 - cos(w) = 2 sin²(w / 2). At the lowest design frequency the result is about 2e-9,
    // which subtracting c from 1 would leave with few correct digits.
    const double oneMinusC = 2.0 * std::sin(half) * std::sin(half);
    const double onePlusC = 2.0 * std::cos(half) * std::cos(half);
    switch (type) {
    case kFilterLowpass:
        return Normalized(0.5 * oneMinusC, oneMinusC, 0.5 * oneMinusC, 1.0 + alpha, -2.0 * c, 1.0 - alpha);
    case kFilterHipass:
        return Normalized(0.5 * onePlusC, -onePlusC, 0.5 * onePlusC, 1.0 + alpha, -2.0 * c, 1.0 - alpha);
    case kFilterBandpass:
        return Normalized(alpha, 0.0, -alpha, 1.0 + alpha, -2.0 * c, 1.0 - alpha);
    case kFilterBandReject:
        return Normalized(1.0, -2.0 * c, 1.0, 1.0 + alpha, -2.0 * c, 1.0 - alpha);
    default:
        return kIdentity;
    }
}

void DesignPeakingFilter(Filter* filter, int set) {
    const FilterParameters p = ReadFilterParameters(filter, set);
    FilterCoefficientsOf(filter, set) = PeakingCoefficients(p.gain, p.frequency, p.q);
}

// For the shelving kinds the q field holds the shelf slope.
void DesignLowShelfFilter(Filter* filter, int set) {
    const FilterParameters p = ReadFilterParameters(filter, set);
    FilterCoefficientsOf(filter, set) = LowShelfCoefficients(p.gain, p.frequency, p.q);
}

void DesignHighShelfFilter(Filter* filter, int set) {
    const FilterParameters p = ReadFilterParameters(filter, set);
    FilterCoefficientsOf(filter, set) = HighShelfCoefficients(p.gain, p.frequency, p.q);
}

void DesignSecondOrderFilter(Filter* filter, int set) {
    const FilterParameters p = ReadFilterParameters(filter, set);
    FilterCoefficientsOf(filter, set) = SecondOrderCoefficients(filter->type, p.frequency, p.q);
}

// The kinds listed here must match IsDesignableFilterType. CreateFilter relies on the null result
// to refuse the rest.
FilterDesignFunction DesignFunctionForType(FilterType type) {
    switch (type) {
    case kFilterParametricEQ:
        return DesignPeakingFilter;
    case kFilterLoShelfEQ:
        return DesignLowShelfFilter;
    case kFilterHiShelfEQ:
        return DesignHighShelfFilter;
    case kFilterLowpass:
    case kFilterHipass:
    case kFilterBandpass:
    case kFilterBandReject:
        return DesignSecondOrderFilter;
    default:
        return nullptr;
    }
}
