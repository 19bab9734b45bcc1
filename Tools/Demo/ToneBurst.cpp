// The demonstration's test signal: stereo tone bursts that step up in level, so that a
// compressor's transfer curve shows in the output. Writes a 24-bit WAV file (libsndfile).
//
// thrumvane-tone-burst OUT.wav [SAMPLE_RATE]
#include <sndfile.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr double kPi = 3.14159265358979323846;
// Burst levels in dBFS; each burst lasts 0.5 s with 0.25 s of silence after it.
constexpr double kLevels[] = {-40.0, -30.0, -20.0, -12.0, -6.0, -3.0};
constexpr double kBurstSeconds = 0.5;
constexpr double kGapSeconds = 0.25;
constexpr double kRampSeconds = 0.002;

std::vector<float> MakeSignal(int rate) {
    const auto burst = static_cast<std::size_t>(kBurstSeconds * rate);
    const auto gap = static_cast<std::size_t>(kGapSeconds * rate);
    const auto ramp = static_cast<std::size_t>(kRampSeconds * rate);
    std::vector<float> frames;
    std::size_t t = 0;
    for (double level : kLevels) {
        const double amplitude = std::pow(10.0, level / 20.0);
        for (std::size_t i = 0; i < burst; ++i, ++t) {
            // Short raised-cosine edges keep the bursts free of clicks.
            double envelope = 1.0;
            if (i < ramp)
                envelope = 0.5 - 0.5 * std::cos(kPi * double(i) / double(ramp));
            else if (i >= burst - ramp)
                envelope = 0.5 - 0.5 * std::cos(kPi * double(burst - i) / double(ramp));
            const double seconds = double(t) / rate;
            frames.push_back(float(amplitude * envelope * std::sin(2.0 * kPi * 440.0 * seconds)));
            frames.push_back(float(amplitude * envelope * std::sin(2.0 * kPi * 554.37 * seconds)));
        }
        for (std::size_t i = 0; i < gap; ++i, ++t) {
            frames.push_back(0.0f);
            frames.push_back(0.0f);
        }
    }
    return frames;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: thrumvane-tone-burst OUT.wav [SAMPLE_RATE]\n");
        return 2;
    }
    const int rate = argc == 3 ? std::atoi(argv[2]) : 44100;
    if (rate < 8000 || rate > 384000) {
        std::fprintf(stderr, "thrumvane-tone-burst: sample rate %s is outside 8000..384000\n", argv[2]);
        return 2;
    }
    const std::vector<float> frames = MakeSignal(rate);
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = 2;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_24;
    SNDFILE* file = sf_open(argv[1], SFM_WRITE, &info);
    if (!file) {
        std::fprintf(stderr, "thrumvane-tone-burst: cannot write %s: %s\n", argv[1], sf_strerror(nullptr));
        return 1;
    }
    const sf_count_t count = static_cast<sf_count_t>(frames.size() / 2);
    const bool written = sf_writef_float(file, frames.data(), count) == count;
    sf_close(file);
    if (!written) {
        std::fprintf(stderr, "thrumvane-tone-burst: writing %s failed\n", argv[1]);
        return 1;
    }
    return 0;
}
