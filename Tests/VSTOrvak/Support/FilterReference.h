#pragma once
// Independent references for the filter tests: the analog prototype of each kind through the
// bilinear transform, and a plain direct-form biquad.
#include "VSTOrvak/Source/FilterTypes.h"

#include <cmath>
#include <complex>
#include <numbers>
#include <vector>

namespace FilterReference {

// The library's fitted bandwidth (octaves) to Q relation at f cycles per sample.
inline double BandwidthToQ(double f, double bandwidth) {
    return (double(0.99943435f) - double(0.70890266f) * f - double(2.3372357f) * f * f) / (2.0 * bandwidth);
}

// H(e^{j 2 pi f}) of a kind at f0 (cycles per sample): its analog prototype H(s) at
// s = j tan(pi f) / tan(pi f0). `shape` is Q, or the slope S for the shelves.
inline std::complex<double> Response(FilterType type, double gainDb, double f0, double shape, double f) {
    using C = std::complex<double>;
    const C s(0.0, std::tan(std::numbers::pi * f) / std::tan(std::numbers::pi * f0));
    const double a = std::pow(10.0, gainDb / 40.0);
    const double q = shape;
    switch (type) {
    case kFilterLowpass:
        return 1.0 / (s * s + s / q + 1.0);
    case kFilterHipass:
        return s * s / (s * s + s / q + 1.0);
    case kFilterBandpass:
        return (s / q) / (s * s + s / q + 1.0);
    case kFilterBandReject:
        return (s * s + 1.0) / (s * s + s / q + 1.0);
    case kFilterParametricEQ:
        return (s * s + s * (a / q) + 1.0) / (s * s + s / (a * q) + 1.0);
    case kFilterLoShelfEQ:
    case kFilterHiShelfEQ: {
        const double k = std::sqrt(a) * std::sqrt((a + 1.0 / a) * (1.0 / shape - 1.0) + 2.0);
        if (type == kFilterLoShelfEQ)
            return a * (s * s + k * s + a) / (a * s * s + k * s + 1.0);
        return a * (a * s * s + k * s + 1.0) / (s * s + k * s + a);
    }
    default:
        return 1.0;
    }
}

struct Coefficients {
    double b0, b1, b2, a1, a2;
};

// |b0 + b1 z^-1 + b2 z^-2| / |1 + a1 z^-1 + a2 z^-2| at z = e^{j 2 pi f}.
inline double Magnitude(const Coefficients& k, double f) {
    const std::complex<double> zi = std::polar(1.0, -2.0 * std::numbers::pi * f);
    return std::abs(k.b0 + zi * (k.b1 + zi * k.b2)) / std::abs(1.0 + zi * (k.a1 + zi * k.a2));
}

// The recursion written out plainly: y[n] = b0 x[n] + b1 x[n-1] + b2 x[n-2] - a1 y[n-1] - a2 y[n-2].
inline std::vector<double> Filtered(const Coefficients& k, const std::vector<double>& x) {
    std::vector<double> y(x.size());
    for (std::size_t n = 0; n < x.size(); ++n) {
        const double x1 = n >= 1 ? x[n - 1] : 0.0, x2 = n >= 2 ? x[n - 2] : 0.0;
        const double y1 = n >= 1 ? y[n - 1] : 0.0, y2 = n >= 2 ? y[n - 2] : 0.0;
        y[n] = k.b0 * x[n] + k.b1 * x1 + k.b2 * x2 - k.a1 * y1 - k.a2 * y2;
    }
    return y;
}

} // namespace FilterReference
