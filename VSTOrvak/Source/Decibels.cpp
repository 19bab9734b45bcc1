/*
 * Computes in double precision through the C library, with no state shared between the functions;
 * the one global, the noise seed, is used by the header's inline functions.
 */
#include "VSTOrvak/Source/Decibels.h"

#include <cmath>

namespace DecibelsDetail {
std::atomic<std::uint32_t> gDenormalSeed{1};
}

float LinearToDecibels(float x) {
    if (double(x) < 1e-6)
        return -1000.0f;
    return float(20.0 * std::log10(double(x)));
}

float DecibelsToLinear(float dB) { return float(std::pow(10.0, double(dB) * double(0.05f))); }

float LogTaperToValue(float x, float c) {
    if (x == 1.0f)
        return 1.0f;
    const double logC = float(std::log10(double(c)));
    // With c = 1 the logarithm runs from 0 to 0.30103, so x = 0.5 gives 10^0.1505 - 1, about
    // 0.414.
    const double span = std::log10(double(c) + 1.0) - logC;
    return float(std::pow(10.0, span * x + logC) - c);
}

float ValueToLogTaper(float y, float c) {
    const double logC = float(std::log10(double(c)));
    return float((std::log10(double(y) + c) - logC) / (std::log10(1.0 + c) - logC));
}

double DecayCoefficient(double time, double rate) {
    constexpr double e = 2.718281828459045;
    const double k = 0.5 / (0.95 / (1.0 - 1.0 / e)) * time;
    return 1.0 - k / (1.0 / rate + k);
}

double EvaluatePolynomial(double x, const float* coefficients, std::uint16_t degree) {
    double sum = 0.0;
    // A degree of 0 skips the loop and leaves coefficients[0].
    for (unsigned i = degree; i >= 1; --i)
        sum = (sum + coefficients[i]) * x;
    return sum + coefficients[0];
}
