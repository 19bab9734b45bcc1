#include "Tools/Host/WavFile.h"

#include <cstdio>
#include <cstring>
#include <stdexcept>

#if defined(_WIN32)
#include <cstdint>
#include <fstream>
#include <iterator>
#else
#include <sndfile.h>
#endif

namespace {

bool EndsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// Raw interleaved 32-bit floats in the machine's (little-endian) order, no header: the output two
// builds of a module can be compared by, byte for byte.
void WriteRawFloats(const WavFile& wav, const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        throw std::runtime_error("cannot write " + path);
    bool ok = true;
    for (std::size_t frame = 0; frame < wav.GetNumFrames() && ok; ++frame)
        for (const std::vector<float>& channel : wav.channels)
            ok = ok && std::fwrite(&channel[frame], sizeof(float), 1, file) == 1;
    ok = std::fclose(file) == 0 && ok;
    if (!ok)
        throw std::runtime_error("cannot write " + path);
}

} // namespace

#if defined(_WIN32)

// Windows builds of the host read and write RIFF WAVE themselves: PCM of 16, 24 or 32 bits and
// 32-bit float, scaled as libsndfile scales them, so both builds hand a module the same samples.
namespace {

std::uint32_t Get32(const unsigned char* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (std::uint32_t(p[3]) << 24); }
unsigned Get16(const unsigned char* p) { return p[0] | (p[1] << 8); }
void Put32(std::string& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}
void Put16(std::string& out, unsigned v) {
    out.push_back(static_cast<char>(v & 0xFF));
    out.push_back(static_cast<char>((v >> 8) & 0xFF));
}

constexpr unsigned kPcm = 1;
constexpr unsigned kFloat = 3;
constexpr unsigned kExtensible = 0xFFFE;

} // namespace

WavFile WavFile::Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    if (!in.good() && !in.eof())
        throw std::runtime_error("cannot read " + path);
    if (bytes.size() < 12 || std::memcmp(data, "RIFF", 4) != 0 || std::memcmp(data + 8, "WAVE", 4) != 0)
        throw std::runtime_error("cannot read " + path + ": not a WAV file");
    unsigned tag = 0, channels = 0, bits = 0;
    std::uint32_t rate = 0;
    const unsigned char* samples = nullptr;
    std::size_t sampleBytes = 0;
    for (std::size_t at = 12; at + 8 <= bytes.size();) {
        const std::uint32_t size = Get32(data + at + 4);
        const std::size_t body = at + 8;
        const std::size_t available = std::min<std::size_t>(size, bytes.size() - body);
        if (std::memcmp(data + at, "fmt ", 4) == 0 && available >= 16) {
            tag = Get16(data + body);
            channels = Get16(data + body + 2);
            rate = Get32(data + body + 4);
            bits = Get16(data + body + 14);
            if (tag == kExtensible && available >= 26)
                tag = Get16(data + body + 24);
        } else if (std::memcmp(data + at, "data", 4) == 0) {
            samples = data + body;
            sampleBytes = available;
        }
        at = body + size + (size & 1);
    }
    const bool known = (tag == kPcm && (bits == 16 || bits == 24 || bits == 32)) || (tag == kFloat && bits == 32);
    if (!known || !samples)
        throw std::runtime_error("cannot read " + path + ": not a PCM or float WAV file");
    if (channels == 0 || rate == 0)
        throw std::runtime_error(path + " has no audio channels");
    WavFile wav;
    wav.sampleRate = static_cast<int>(rate);
    wav.format = static_cast<int>(tag << 8 | bits);
    const std::size_t width = bits / 8;
    const std::size_t frames = sampleBytes / (width * channels);
    wav.channels.assign(channels, std::vector<float>(frames));
    for (std::size_t frame = 0; frame < frames; ++frame)
        for (std::size_t c = 0; c < channels; ++c) {
            const unsigned char* p = samples + (frame * channels + c) * width;
            float value = 0.0f;
            if (tag == kFloat) {
                const std::uint32_t word = Get32(p);
                std::memcpy(&value, &word, sizeof value);
            } else if (bits == 16) {
                value = static_cast<float>(static_cast<std::int16_t>(Get16(p))) / 32768.0f;
            } else if (bits == 24) {
                const std::int32_t word = static_cast<std::int32_t>(p[0] << 8 | p[1] << 16 | std::uint32_t(p[2]) << 24);
                value = static_cast<float>(word >> 8) / 8388608.0f;
            } else {
                value = static_cast<float>(static_cast<double>(static_cast<std::int32_t>(Get32(p))) / 2147483648.0);
            }
            wav.channels[c][frame] = value;
        }
    return wav;
}

namespace {

// Always 32-bit float: the result is never clipped or rounded.
void WriteWav(const WavFile& wav, const std::string& path) {
    const std::uint32_t count = static_cast<std::uint32_t>(wav.channels.size());
    const std::uint32_t dataSize = static_cast<std::uint32_t>(wav.GetNumFrames() * count * 4);
    std::string out = "RIFF";
    Put32(out, 4 + 8 + 16 + 8 + dataSize);
    out += "WAVEfmt ";
    Put32(out, 16);
    Put16(out, kFloat);
    Put16(out, count);
    Put32(out, static_cast<std::uint32_t>(wav.sampleRate));
    Put32(out, static_cast<std::uint32_t>(wav.sampleRate) * count * 4);
    Put16(out, count * 4);
    Put16(out, 32);
    out += "data";
    Put32(out, dataSize);
    for (std::size_t frame = 0; frame < wav.GetNumFrames(); ++frame)
        for (const std::vector<float>& channel : wav.channels) {
            std::uint32_t word = 0;
            std::memcpy(&word, &channel[frame], sizeof word);
            Put32(out, word);
        }
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(out.data(), static_cast<std::streamsize>(out.size()));
    if (!file)
        throw std::runtime_error("cannot write " + path);
}

} // namespace

#else

namespace {

// Closes the file on every way out, including the throws. A failed open leaves a null handle,
// which is skipped.
struct FileCloser {
    SNDFILE* file;
    ~FileCloser() {
        if (file)
            sf_close(file);
    }
};

} // namespace

WavFile WavFile::Read(const std::string& path) {
    SF_INFO info{};
    FileCloser in{sf_open(path.c_str(), SFM_READ, &info)};
    // With no handle to ask, sf_strerror takes null and gives the reason for the failed open.
    if (!in.file)
        throw std::runtime_error("cannot read " + path + ": " + sf_strerror(nullptr));
    if (info.channels <= 0 || info.samplerate <= 0)
        throw std::runtime_error(path + " has no audio channels");
    WavFile wav;
    wav.sampleRate = info.samplerate;
    wav.format = info.format;
    const std::size_t channels = static_cast<std::size_t>(info.channels);
    const std::size_t frames = static_cast<std::size_t>(info.frames);
    std::vector<float> interleaved(frames * channels);
    const sf_count_t read = sf_readf_float(in.file, interleaved.data(), info.frames);
    if (read < 0)
        throw std::runtime_error("cannot read " + path + ": " + sf_strerror(in.file));
    // Sized by the frames actually read, so a file shorter than its header claims does not end in
    // made-up silence.
    wav.channels.assign(channels, std::vector<float>(static_cast<std::size_t>(read)));
    // In a stereo file, frame 3 of channel 1 sits at 3 * 2 + 1 = 7.
    for (std::size_t frame = 0; frame < static_cast<std::size_t>(read); ++frame)
        for (std::size_t c = 0; c < channels; ++c)
            wav.channels[c][frame] = interleaved[frame * channels + c];
    return wav;
}

namespace {

void WriteWav(const WavFile& wav, const std::string& path) {
    SF_INFO info{};
    info.samplerate = wav.sampleRate;
    info.channels = static_cast<int>(wav.channels.size());
    info.format = wav.format ? wav.format : (SF_FORMAT_WAV | SF_FORMAT_FLOAT);
    if (!sf_format_check(&info))
        info.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
    FileCloser out{sf_open(path.c_str(), SFM_WRITE, &info)};
    if (!out.file)
        throw std::runtime_error("cannot write " + path + ": " + sf_strerror(nullptr));
    sf_command(out.file, SFC_SET_CLIPPING, nullptr, SF_TRUE);
    const std::size_t count = wav.channels.size();
    std::vector<float> interleaved(wav.GetNumFrames() * count);
    for (std::size_t frame = 0; frame < wav.GetNumFrames(); ++frame)
        for (std::size_t c = 0; c < count; ++c)
            interleaved[frame * count + c] = wav.channels[c][frame];
    const sf_count_t wanted = static_cast<sf_count_t>(wav.GetNumFrames());
    if (sf_writef_float(out.file, interleaved.data(), wanted) != wanted)
        throw std::runtime_error("cannot write " + path + ": " + sf_strerror(out.file));
}

} // namespace

#endif

void WavFile::Write(const std::string& path) const {
    if (channels.empty())
        throw std::runtime_error("nothing to write to " + path + ": the plug-in has no outputs");
    if (EndsWith(path, ".f32"))
        WriteRawFloats(*this, path);
    else
        WriteWav(*this, path);
}
