// 32-bit float WAV files written and read by the tests themselves, independently of the host
// tool's own audio file code.
#pragma once
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace WavTestFile {

using Channels = std::vector<std::vector<float>>;

// Builds a float WAV in memory and writes it in one go, and reads one back by walking its RIFF
// chunks. Numbers are copied as raw bytes, so both directions rely on a little-endian machine.
// Samples are interleaved in the file and held as one vector per channel in memory.
inline void PutU32(std::string& out, std::uint32_t v) { out.append(reinterpret_cast<const char*>(&v), 4); }
inline void PutU16(std::string& out, std::uint16_t v) { out.append(reinterpret_cast<const char*>(&v), 2); }

inline void Write(const std::string& path, const Channels& channels, std::uint32_t rate) {
    const std::uint16_t count = static_cast<std::uint16_t>(channels.size());
    // At least one channel is needed, and the others must be as long as the first.
    const std::uint32_t frames = static_cast<std::uint32_t>(channels[0].size());
    const std::uint32_t dataBytes = frames * count * 4;
    std::string out = "RIFF";
    // The RIFF size leaves out its own 8-byte header: 4 for WAVE, 24 for the fmt chunk and 8 for
    // the data header make 36. Two channels of 3001 frames hold 24008 bytes, so 24044 is written.
    PutU32(out, 36 + dataBytes);
    out += "WAVEfmt ";
    PutU32(out, 16);
    PutU16(out, 3); // IEEE float
    PutU16(out, count);
    PutU32(out, rate);
    PutU32(out, rate * count * 4);
    PutU16(out, static_cast<std::uint16_t>(count * 4));
    PutU16(out, 32);
    out += "data";
    PutU32(out, dataBytes);
    for (std::uint32_t i = 0; i < frames; ++i)
        for (const auto& channel : channels)
            out.append(reinterpret_cast<const char*>(&channel[i]), 4);
    // The temporary stream is flushed and closed at the end of this statement, so the file can be
    // read straight after the call.
    std::ofstream(path, std::ios::binary) << out;
}

// Channels of a float WAV file (empty when the file is not one); rate receives its sample rate.
inline Channels Read(const std::string& path, std::uint32_t* rate = nullptr) {
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (bytes.size() < 12 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0)
        return {};
    std::uint16_t count = 0, format = 0, bits = 0;
    // Chunks may come in any number and unknown ones are skipped, but fmt has to precede data.
    for (std::size_t at = 12; at + 8 <= bytes.size();) {
        std::uint32_t size;
        std::memcpy(&size, bytes.data() + at + 4, 4);
        const std::string id = bytes.substr(at, 4);
        const char* body = bytes.data() + at + 8;
        if (id == "fmt " && size >= 16) {
            std::memcpy(&format, body, 2);
            std::memcpy(&count, body + 2, 2);
            // The rate is stored as soon as fmt is seen, even if the file then turns out not to be
            // 32-bit float.
            if (rate)
                std::memcpy(rate, body + 4, 4);
            std::memcpy(&bits, body + 14, 2);
        } else if (id == "data" && count > 0 && format == 3 && bits == 32) {
            // A data size larger than the file is cut to the bytes present, and an incomplete last
            // frame is dropped: 20 stereo bytes give 2 frames.
            const std::size_t frames = std::min<std::size_t>(size, bytes.size() - at - 8) / (4u * count);
            Channels channels(count, std::vector<float>(frames));
            for (std::size_t i = 0; i < frames; ++i)
                for (std::size_t c = 0; c < count; ++c)
                    std::memcpy(&channels[c][i], body + (i * count + c) * 4, 4);
            return channels;
        }
        // Chunks are padded to even length: a size of 5 advances by 8 + 5 + 1 = 14.
        at += 8 + size + (size & 1);
    }
    return {};
}

} // namespace WavTestFile
