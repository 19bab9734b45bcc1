/*
 * Checks the samples that FilterProcessBlock produces: against a plain recursion, against the
 * closed-form gain and phase for sines, and for settling, recovery from bad input and reset. Apply
 * sets the parameters and takes them over at once, so a test can read the processing coefficients
 * before the first block. ProcessInBlocks and Stream then feed the signal; Stream clears the
 * filter's states first, while ProcessInBlocks continues from whatever the last block left.
 */
#include "Tests/VSTOrvak/Support/FilterPool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <limits>
#include <random>
#include <sstream>

namespace {

using FilterReference::Filtered;
using FilterReference::Response;

// Frequencies are in Hz here and become fractions of the rate in Apply. The dB value is ignored
// for kinds without a gain.
struct Setting {
    KeyFilterKind kind;
    double rate, hz, dB;
    float shape;
};

void Apply(Filter* f, const Setting& s) {
    SetFilterParameter(f, kFilterParamFrequency, float(s.hz / s.rate));
    if (s.kind.hasGain)
        SetFilterParameter(f, kFilterParamGain, float(s.dB));
    SetFilterParameter(f, s.kind.shapeParam, s.shape);
    // Must come after the setters. Otherwise the processing set would keep its old coefficients
    // until the next block, and tests that read them first would compare against the wrong filter.
    TakeFilterEdits(f);
}

// Filters a float copy in place. The last block may be shorter: 4000 samples in blocks of 7 make
// 571 full blocks and one of 3.
std::vector<double> ProcessInBlocks(Filter* f, std::vector<double> x, std::int32_t blockSize) {
    std::vector<float> samples(x.begin(), x.end());
    for (std::size_t at = 0; at < samples.size(); at += blockSize)
        FilterProcessBlock(f, samples.data() + at, std::int32_t(std::min<std::size_t>(blockSize, samples.size() - at)));
    return {samples.begin(), samples.end()};
}

TEST(FilterProcessing, BlocksMatchThePlainRecursionWhateverTheBlockSize) {
    std::mt19937 random(7);
    std::uniform_real_distribution<double> uniform(-1.0, 1.0);
    std::vector<double> x(4000);
    // Rounded to float, so that the reference recursion sees exactly the samples the filter gets.
    // The fixed seed repeats the same noise on each run.
    for (double& v : x)
        v = float(uniform(random));
    for (const KeyFilterKind& kind : kKeyFilterKinds) {
        for (std::int32_t blockSize : {1, 7, 64, 4000}) {
            // A fresh filter for each block size, since states left by the previous run would
            // change the first samples.
            FilterPool pool;
            Filter* f = pool.Create(kind.type);
            Apply(f, {kind, 48000.0, 700.0, 9.0, ShapeValues(kind.shapeParam)[1]});
            // Uses the filter's own coefficients, which leaves the recursion as the only thing
            // under test.
            const std::vector<double> expected = Filtered(CoefficientsOf(f->processingCoefficients), x);
            const std::vector<double> got = ProcessInBlocks(f, x, blockSize);
            for (std::size_t n = 0; n < x.size(); ++n)
                ASSERT_NEAR(got[n], expected[n], 1e-6 * (1.0 + std::fabs(expected[n])))
                    << GetFilterTypeName(kind.type) << " block " << blockSize << " sample " << n;
        }
    }
}

TEST(FilterProcessing, SinesComeOutWithTheClosedFormGainAndPhase) {
    struct Case {
        KeyFilterKind kind;
        double hz, dB;
        float shape;
        double probeHz;
    };
    const double rate = 44100.0;
    const Case cases[] = {
        {kKeyFilterKinds[0], 1000.0, 12.0, 1.0f, 1000.0}, {kKeyFilterKinds[0], 1000.0, -12.0, 1.0f, 1500.0},
        {kKeyFilterKinds[1], 200.0, 9.0, 1.0f, 50.0},     {kKeyFilterKinds[2], 5000.0, -9.0, 0.5f, 12000.0},
        {kKeyFilterKinds[3], 2000.0, 0.0, 5.05f, 2000.0}, {kKeyFilterKinds[4], 300.0, 0.0, 0.70710677f, 100.0},
        {kKeyFilterKinds[5], 3000.0, 0.0, 1.0f, 2500.0},  {kKeyFilterKinds[6], 3000.0, 0.0, 1.0f, 3300.0},
    };
    for (const Case& c : cases) {
        FilterPool pool;
        Filter* f = pool.Create(c.kind.type);
        Apply(f, {c.kind, rate, c.hz, c.dB, c.shape});
        // The centre is rounded as the filter stores it; the probe stays double because the sine
        // is generated from it directly.
        const double f0 = float(c.hz / rate), fp = c.probeHz / rate;
        const std::complex<double> h =
            Response(c.kind.type, c.kind.hasGain ? c.dB : 0.0, f0, ReferenceShape(c.kind.shapeParam, f0, c.shape), fp);
        std::vector<double> x(20000);
        for (std::size_t n = 0; n < x.size(); ++n)
            x[n] = 0.5 * std::sin(2.0 * std::numbers::pi * fp * double(n));
        const std::vector<double> y = ProcessInBlocks(f, x, 512);
        // The closed form describes the steady state only, so the first 18000 samples are left for
        // the transient to die away.
        for (std::size_t n = 18000; n < y.size(); ++n) {
            const double expected = 0.5 * std::abs(h) * std::sin(2.0 * std::numbers::pi * fp * double(n) + std::arg(h));
            ASSERT_NEAR(y[n], expected, 2e-5) << GetFilterTypeName(c.kind.type) << " sample " << n;
        }
    }
}

// Poles of z^2 + a1 z + a2.
double LargestPoleRadius(const FilterReference::Coefficients& k) {
    // The square root is complex because a resonant filter has a conjugate pole pair. For a1 =
    // -1.8 and a2 = 0.9 the discriminant is -0.36, the poles are 0.9 ± 0.3i and the radius is
    // 0.949.
    const std::complex<double> root = std::sqrt(std::complex<double>(k.a1 * k.a1 - 4.0 * k.a2));
    return std::max(std::abs((-k.a1 + root) / 2.0), std::abs((-k.a1 - root) / 2.0));
}

struct Settled {
    double peak = 0.0;  // largest magnitude seen
    double last = 0.0;  // largest magnitude among the last 32 samples
    double final = 0.0; // the last sample
    bool finite = true;
};

// Streams `length` samples through the filter from cleared states: `first` once, then `rest`.
Settled Stream(Filter* f, std::size_t length, float first, float rest) {
    ResetFilterState(f);
    Settled result;
    // One block is reused for the whole stream, so memory stays constant even for tens of millions
    // of samples.
    std::vector<float> block(4096);
    for (std::size_t at = 0; at < length; at += block.size()) {
        const std::size_t count = std::min(block.size(), length - at);
        // Filtering is in place, so the block holds output after each pass and has to be refilled.
        std::fill(block.begin(), block.end(), rest);
        if (at == 0)
            block[0] = first;
        FilterProcessBlock(f, block.data(), std::int32_t(count));
        for (std::size_t i = 0; i < count; ++i) {
            const double v = block[i];
            // Needs its own flag: std::max(peak, NaN) returns peak, so a NaN would leave no trace
            // in the maxima.
            result.finite = result.finite && std::isfinite(v);
            result.peak = std::max(result.peak, std::fabs(v));
            // For a length of 100 this covers samples 68 to 99.
            if (at + i + 32 >= length)
                result.last = std::max(result.last, std::fabs(v));
            result.final = v;
        }
    }
    return result;
}

TEST(FilterProcessing, ImpulseAndStepResponsesSettleForEverySettingInRange) {
    FilterPool pool;
    for (const KeyFilterKind& kind : kKeyFilterKinds) {
        Filter* f = pool.Create(kind.type);
        const std::vector<double> gains =
            kind.hasGain ? std::vector<double>{-24.0, 0.5, 24.0} : std::vector<double>{0.0};
        for (double rate : {8000.0, 44100.0, 48000.0, 96000.0, 384000.0}) {
            for (double hz : {10.0, 100.0, 1000.0, 10000.0, 20000.0}) {
                for (double dB : gains) {
                    for (float shape : ShapeValues(kind.shapeParam)) {
                        // Includes centres above Nyquist, such as 20 kHz at 8 kHz, which are
                        // designed at the upper limit.
                        Apply(f, {kind, rate, hz, dB, shape});
                        std::ostringstream where;
                        where << GetFilterTypeName(kind.type) << " " << rate << " Hz, " << hz << " Hz, " << dB
                              << " dB, shape " << shape;
                        const double radius = LargestPoleRadius(CoefficientsOf(f->processingCoefficients));
                        // Also guards the length below: a radius of 1 has a logarithm of 0, and
                        // the division would have no finite result.
                        ASSERT_LT(radius, 1.0) << where.str();
                        // Long enough for the slowest pole to fall by e^-35 (about 300 dB): up to
                        // 4e7 samples for a narrow peak at 10 Hz and 384 kHz.
                        const std::size_t length = std::size_t(35.0 / -std::log(radius)) + 64;

                        const Settled impulse = Stream(f, length, 1.0f, 0.0f);
                        ASSERT_TRUE(impulse.finite) << where.str();
                        EXPECT_LT(impulse.last, 1e-9 * impulse.peak + 1e-12) << where.str();

                        // The gain at 0 Hz depends on neither centre nor shape, so the fixed 0.3
                        // and 1.0 serve for every setting.
                        const double dcGain = std::abs(Response(kind.type, kind.hasGain ? dB : 0.0, 0.3, 1.0, 0.0));
                        // Keeps the settled output at 1e-3 or below: a low shelf at +24 dB has a
                        // DC gain of 15.85 and gets a step of 6.3e-5.
                        const double step = 1e-3 / std::max(1.0, dcGain);
                        const Settled steps = Stream(f, length, float(step), float(step));
                        ASSERT_TRUE(steps.finite) << where.str();
                        // The lower bound of 1 on the scale leaves a usable tolerance for kinds
                        // whose DC gain is 0.
                        EXPECT_NEAR(steps.final, float(step) * dcGain, 1e-6 * step * std::max(1.0, dcGain))
                            << where.str();
                    }
                }
            }
        }
    }
}

TEST(FilterProcessing, DenormalAndNonFiniteInputsDoNoLastingHarm) {
    const std::vector<double> impulse = [] {
        std::vector<double> v(256, 0.0);
        v[0] = 1.0;
        return v;
    }();
    for (const KeyFilterKind& kind : kKeyFilterKinds) {
        FilterPool pool;
        Filter* f = pool.Create(kind.type);
        Apply(f, {kind, 44100.0, 200.0, 6.0, ShapeValues(kind.shapeParam)[2]});

        // A thousand times the smallest denormal is about 1.4e-42, still below the smallest normal
        // float of 1.2e-38.
        std::vector<float> denormals(1000, std::numeric_limits<float>::denorm_min() * 1000.0f);
        FilterProcessBlock(f, denormals.data(), 1000);
        for (float v : denormals)
            ASSERT_TRUE(std::isfinite(v));
        // The state is checked as well as the output, since a subnormal value left there would be
        // carried into the following blocks.
        EXPECT_NE(std::fpclassify(f->y1), FP_SUBNORMAL);

        for (float bad : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
            std::vector<float> block(64, 0.1f);
            // Placed inside the block, so that further samples run through the recursion after it.
            block[10] = bad;
            FilterProcessBlock(f, block.data(), 64);
            // The next block starts from cleared states: a clean impulse response.
            const std::vector<double> expected = Filtered(CoefficientsOf(f->processingCoefficients), impulse);
            const std::vector<double> got = ProcessInBlocks(f, impulse, 256);
            for (std::size_t n = 0; n < impulse.size(); ++n)
                ASSERT_NEAR(got[n], expected[n], 1e-6) << GetFilterTypeName(kind.type) << " " << n;
        }
    }
}

TEST(FilterProcessing, ResetClearsTheStatesBeforeTheNextBlockAndKeepsTheSettings) {
    FilterPool pool;
    Filter* f = pool.Create(kFilterLowpass);
    Apply(f, {kKeyFilterKinds[3], 44100.0, 500.0, 0.0, 2.0f});
    std::vector<float> loud(300, 0.8f);
    // Loud input fills the states; without the reset they would ring on into the silent block
    // below.
    FilterProcessBlock(f, loud.data(), 300);
    ResetFilterState(f);
    EXPECT_EQ(GetFilterParameter(f, kFilterParamQ), 2.0f);
    std::vector<float> silence(16, 0.0f);
    FilterProcessBlock(f, silence.data(), 16);
    for (float v : silence)
        EXPECT_LT(std::fabs(v), 1e-15f);
}

} // namespace
