// Audio files, held in memory as one float buffer per channel: through libsndfile on Linux, read
// and written directly (WAV of PCM or float) on Windows. An output path ending in ".f32" gets the
// raw interleaved floats.
#pragma once
#include <string>
#include <vector>

struct WavFile {
    int sampleRate = 44100;
    int format = 0; // the file's format (libsndfile's on Linux), kept for writing the result
    std::vector<std::vector<float>> channels;

    std::size_t GetNumFrames() const { return channels.empty() ? 0 : channels[0].size(); }

    // Throw std::runtime_error with libsndfile's reason.
    static WavFile Read(const std::string& path);
    // Writes with the given format (a float WAV when 0); integer formats clip.
    void Write(const std::string& path) const;
};
