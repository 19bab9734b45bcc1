/*
 * Turns input frames into the compressed, expanded and limited output that the settings call for.
 * Settings gathers plain numbers from a workspace; Model keeps its own copy and derives
 * coefficients and buffer lengths once, in its constructor, so later changes to a workspace don't
 * reach it. Step takes one frame from key signal to level, zone and smoothed gain, then applies
 * that gain to delayed audio. Run feeds Step whole signals. Filters, envelopes and ring positions
 * carry over between frames, so order matters and a fresh start needs a new Model.
 */
#pragma once
// The engine's per-sample path written out plainly from its formulas, one sample at a time, in
// double precision, without denormal noise. Level and gain go through the engine's own fast
// decibel forms, which are part of the gain law and tested against the logarithm on their own:
// with the exact ones, a level within 0.036 dB of a zone boundary would pick another zone's
// attack. The processor's tests compare the fast kernel with it.
#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "Kavrel/Source/KavrelWorkspace.h"
#include "Tests/VSTOrvak/Support/FilterReference.h"
#include "VSTOrvak/Source/Decibels.h"

namespace ProcessorReference {

// Gives the share of the remaining distance that a one-pole smoother covers per sample, equal to 1
// / (1 + k * rate). Zero seconds gives 1, an immediate jump; 0.5 s at 44100 Hz gives about
// 0.000136. A smaller coefficient is therefore a slower one, which is why the caps in Step use
// std::min.
inline double DecayCoefficient(double seconds, double rate) {
    const double k = seconds * 0.5 * (1.0 - 1.0 / 2.718281828459045) / 0.95;
    return 1.0 - k / (1.0 / rate + k);
}

struct Settings {
    double rate = 44100.0;
    int channels = 2;
    int firstActive = 0;
    std::array<double, 5> in{}, out{}; // boundary levels, dB
    std::array<double, 5> ratio{};     // per zone; zone 4 lies above Max In
    std::array<double, 5> attack{}, release{};
    double inputGain = 1.0, outputGain = 1.0; // linear
    double keyGainDb = 0.0;
    bool rms = false;
    int keyChannel = -1; // -1 the mean of the inputs
    bool keyIsSideChain = false;
    int limiterSpeed = 0;
    int audition = 0;
    bool bypass = false;
    double lookAhead = 0.0; // seconds
    std::vector<FilterReference::Coefficients> filters;

    // The settings of a workspace (its map, times, gains, switches) at a rate.
    static Settings Of(const KavrelWorkspace& ws, double rate, int channels) {
        // Audition, bypass and filters are not read from the workspace and keep their defaults; a
        // test that needs them sets them on the result.
        Settings s;
        s.rate = rate;
        s.channels = channels;
        s.firstActive = ws.GetFirstActiveZone();
        for (int b = 0; b < 5; ++b) {
            s.in[b] = ws.GetZoneBoundary(b, false);
            s.out[b] = ws.GetZoneBoundary(b, true);
            s.attack[b] = ws.GetZoneAttack(b);
            s.release[b] = ws.GetZoneRelease(b);
        }
        // Input dB per output dB: 20 dB in over 10 dB out is 2, a compressor, and values below 1
        // expand.
        for (int z = 0; z < 4; ++z)
            s.ratio[z] = (s.in[z + 1] - s.in[z]) / (s.out[z + 1] - s.out[z]);
        s.ratio[4] = ws.GetTopZoneRatioExtController()->GetValue() != 0 ? s.ratio[3] : 1.0;
        s.inputGain = ws.GetInputGain();
        s.outputGain = ws.GetOutputGain();
        s.keyGainDb = ws.GetKeyGain();
        s.rms = ws.GetRMSController()->GetValue() != 0;
        s.lookAhead = ws.GetLookAheadTime();
        s.limiterSpeed = const_cast<KavrelWorkspace&>(ws).GetLimiterSpeedController()->GetValue();
        const int key = const_cast<KavrelWorkspace&>(ws).GetKeyInputController()->GetValue();
        s.keyIsSideChain = key == ws.GetExternalKeyIndex();
        // A key index outside the processed channels falls back to -1, the mean. The 0 stored for
        // the side chain is not used, since Step tests keyIsSideChain first.
        s.keyChannel = s.keyIsSideChain ? 0 : (key >= 0 && key < channels ? key : -1);
        return s;
    }
};

class Model {
public:
    explicit Model(const Settings& s) : s(s) {
        const double rate = s.rate;
        // The float constant lies just under 0.01, so 44100 Hz gives 440 samples and not 441. A
        // double literal could change the ring length.
        length = int(rate * double(0.01f));
        for (int c = 0; c < s.channels; ++c)
            delay.emplace_back(length, 0.0);
        levelDelay.assign(length, 0.0);
        // Negative because it counts samples back from the newest one. Clamped to the ring: at
        // 44100 Hz at most 438 samples of look-ahead.
        targetOffset = -std::min(std::max(int(rate * s.lookAhead), 0), length - 2);
        holdLength = int(2.0 * rate * 0.05);
        holdCap = DecayCoefficient(0.5, rate);
        boundLength = int(rate * 0.005);
        boundCounter = boundLength;
        rmsCoefficient = DecayCoefficient(0.05, rate);
        smoothing = DecayCoefficient(0.1, rate);
        // The lowest expander zone lengthens the shortest attacks in and above it.
        int expander = -1;
        for (int z = s.firstActive; z < 5; ++z)
            if (s.ratio[z] < 1.0) {
                expander = z;
                break;
            }
        const double a = 0.0001 + 0.001;
        for (int z = 0; z < 5; ++z) {
            double t = s.attack[z];
            // With no attack time and an expander ratio of 0.5, t becomes 0.0011 - 0.5 * 0.001 =
            // 0.0006 s. Times of 0.0011 s or more stay as they are.
            if (expander >= 0 && expander <= z && t < a)
                t = a - ((a - t) / a) * s.ratio[expander] * 0.001;
            attack[z + 1] = DecayCoefficient(t, rate);
            release[z + 1] = DecayCoefficient(s.release[z], rate);
        }
        // Slot 0 serves levels below the lowest active boundary, where Step's zone is -1; they
        // take the times of the first active zone.
        attack[0] = attack[s.firstActive + 1];
        release[0] = release[s.firstActive + 1];
        const double times[4][2] = {{0, 0}, {0.0001, 0.005}, {0.001, 0.05}, {0.005, 0.15}};
        // The limiter envelope moves in linear steps between 0 and 1. Speed 1 at 44100 Hz rises by
        // 1 / 4.41 per sample; the inner maximum keeps a step from exceeding 1.
        attackStep = 1.0 / std::max(1.0, rate * times[s.limiterSpeed][0]);
        releaseStep = 1.0 / std::max(1.0, rate * times[s.limiterSpeed][1]);
        keyGain = std::pow(10.0, s.keyGainDb / 20.0);
        envelope.assign(s.channels, 0.0);
        filterStates.assign(s.filters.size(), {0.0, 0.0, 0.0, 0.0});
    }

    // One frame: the inputs of every channel and the side chain; returns every output.
    std::vector<double> Step(const std::vector<double>& x, double sideChain) {
        const int n = s.channels;
        std::vector<double> y(n, 0.0);
        double key;
        if (s.keyIsSideChain)
            key = sideChain;
        else if (s.keyChannel >= 0)
            key = x[s.keyChannel];
        else {
            key = 0.0;
            for (int c = 0; c < n; ++c)
                key += x[c];
            key /= n;
        }
        key += 1e-10;
        if (s.audition == 1)
            std::fill(y.begin(), y.end(), key);
        for (std::size_t f = 0; f < s.filters.size(); ++f) {
            auto& st = filterStates[f];
            const auto& k = s.filters[f];
            const double out = k.b0 * key + k.b1 * st[0] + k.b2 * st[1] - k.a1 * st[2] - k.a2 * st[3];
            // Holds the last two inputs, then the last two outputs. The filters run in series,
            // each fed by the one before.
            st = {key, st[0], out, st[2]};
            key = out;
        }
        key *= keyGain;
        // Uses the input gain left by the previous frame, as inGain moves on only further down. It
        // starts at 0, so an input-derived key is silent in the first frame.
        if (!s.keyIsSideChain)
            key *= inGain;
        if (s.audition >= 2)
            std::fill(y.begin(), y.end(), key);
        meanSquare += (key * key - meanSquare) * rmsCoefficient;
        const double rmsValue = std::sqrt(meanSquare);
        // Peak mode still takes the RMS value as a floor, so the level doesn't drop between the
        // peaks of a wave.
        const double linear = s.rms ? rmsValue : std::max(rmsValue, std::fabs(key));
        const double level = FastLinearToDecibels(float(linear));

        inGain += (s.inputGain - inGain) * smoothing;
        outGain += (s.outputGain - outGain) * smoothing;
        for (int c = 0; c < n; ++c)
            delay[c][write] = s.audition == 3 ? key : inGain * x[c];
        if (s.audition == 3)
            outGain = 1.0;
        write = (write + 1) % length;

        int zone = -1;
        for (int j = s.firstActive; j < 5 && s.in[j] <= level; ++j)
            zone = j;
        // Gain in dB is the curve's output minus the level. With a boundary at -20 in and out,
        // ratio 4 and level -8, it is -20 + 3 + 8 = -9. Below the lowest active boundary the
        // offset stays constant.
        const double target = zone >= 0 && level > s.in[s.firstActive]
                                  ? s.out[zone] + (level - s.in[zone]) / s.ratio[zone] - level
                                  : s.out[s.firstActive] - s.in[s.firstActive];
        double coefficient;
        if (level < smoothed) {
            --hold;
            // For about 0.1 s after the last rise, release runs no faster than the 0.5 s
            // coefficient.
            coefficient = hold < 1 ? release[zone + 1] : std::min(release[zone + 1], holdCap);
            hold = std::max(hold, 0);
            if (boundsOn)
                coefficient = std::min(coefficient, DecayCoefficient(2.0, s.rate));
        } else {
            coefficient = attack[zone + 1];
            if (boundsOn)
                coefficient = std::min(coefficient, DecayCoefficient(0.02, s.rate));
            hold = holdLength;
        }
        // The smoothed level only decides between attack and release; the target comes from the
        // unsmoothed level.
        smoothed += (level - smoothed) * coefficient;
        gain += (target - gain) * coefficient;

        // Look-ahead slides in by one sample per frame, so the read position stands still until
        // the offset arrives.
        if (offset < targetOffset)
            ++offset;
        else if (offset > targetOffset)
            --offset;
        // readBase is the slot just written, so offset 0 reads the current frame. Adding length
        // keeps the index from going negative.
        const int read = (readBase + offset + length) % length;
        const double gainLinear = FastDecibelsToLinear(float(gain));
        levelDelay[write] = linear;
        const double total = gainLinear * outGain;
        for (int c = 0; c < n; ++c) {
            const double dry = delay[c][read];
            double v = dry * total;
            if (s.limiterSpeed != 0)
                v = Limit(v, envelope[c]);
            if (s.bypass)
                y[c] = dry;
            else if (s.audition == 0 || s.audition == 3)
                y[c] = v;
        }
        readBase = (readBase + 1) % length;
        // The start-up caps on both coefficients last about 5 ms.
        if (boundCounter < 1)
            boundsOn = false;
        else
            --boundCounter;
        return y;
    }

    // Runs whole signals; sideChain may be null.
    std::vector<std::vector<double>> Run(const std::vector<std::vector<float>>& input,
                                         const std::vector<float>* sideChain = nullptr) {
        // Needs at least one channel, and every channel and the side chain at least as long as the
        // first.
        std::vector<std::vector<double>> output(s.channels, std::vector<double>(input[0].size()));
        std::vector<double> x(s.channels);
        for (std::size_t i = 0; i < input[0].size(); ++i) {
            for (int c = 0; c < s.channels; ++c)
                x[c] = input[c][i];
            const std::vector<double> y = Step(x, sideChain ? double((*sideChain)[i]) : x[0]);
            for (int c = 0; c < s.channels; ++c)
                output[c][i] = y[c];
        }
        return output;
    }

    // The smoothed gain in dB after the last frame, without the output gain.
    double Gain() const { return gain; }

private:
    // The soft limiter: above the knee the envelope rises, and blends the curve
    // 1 - (u - 1.5)^2 / 2 in, which meets the line at 0.5 and the ceiling at 1.5.
    double Limit(double y, double& e) const {
        const double u = std::fabs(y);
        double v = u;
        const bool above = u > 0.70795;
        if (above)
            e = std::min(e + attackStep, 1.0);
        if (e > 1e-6) {
            if (u >= 1.5) {
                e = 1.0;
                v = 1.0;
            } else if (u > 0.5) {
                // At u = 1 the curve gives 0.875; with e at 0.5 the result is 0.9375, halfway to
                // the unlimited value.
                v = (1.0 - (u - 1.5) * (u - 1.5) * 0.5) * e + (1.0 - e) * u;
            }
            if (!above)
                e = std::max(e - releaseStep, 0.0);
        }
        // A partly risen envelope can leave the blend above the ceiling: u = 1.4 with e = 0.2
        // gives about 1.32, cut to 1 here.
        if (v > 1.0) {
            if (v >= 1.5)
                e = 1.0;
            v = 1.0;
        }
        return y < 0.0 ? -v : v;
    }

    Settings s;
    int length = 0;
    std::vector<std::vector<double>> delay;
    std::vector<double> levelDelay;
    int write = 0, readBase = 0, offset = 0, targetOffset = 0;
    int hold = 0, holdLength = 0, boundLength = 0, boundCounter = 0;
    bool boundsOn = true;
    double holdCap = 0, rmsCoefficient = 0, smoothing = 0;
    std::array<double, 6> attack{}, release{};
    double attackStep = 1, releaseStep = 1, keyGain = 1;
    double meanSquare = 0, smoothed = -60, gain = 0, inGain = 0, outGain = 0;
    std::vector<double> envelope;
    std::vector<std::array<double, 4>> filterStates;
};

} // namespace ProcessorReference
