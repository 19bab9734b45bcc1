#include "Tools/Host/WavFile.h"

#include <sndfile.h>

#include <stdexcept>

namespace {

struct FileCloser {
    SNDFILE* file;
    ~FileCloser() {
        if (file)
            sf_close(file);
    }
};

}  // namespace

WavFile WavFile::Read(const std::string& path) {
    SF_INFO info{};
    FileCloser in{sf_open(path.c_str(), SFM_READ, &info)};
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
    wav.channels.assign(channels, std::vector<float>(static_cast<std::size_t>(read)));
    for (std::size_t frame = 0; frame < static_cast<std::size_t>(read); ++frame)
        for (std::size_t c = 0; c < channels; ++c)
            wav.channels[c][frame] = interleaved[frame * channels + c];
    return wav;
}

void WavFile::Write(const std::string& path) const {
    if (channels.empty())
        throw std::runtime_error("nothing to write to " + path + ": the plug-in has no outputs");
    SF_INFO info{};
    info.samplerate = sampleRate;
    info.channels = static_cast<int>(channels.size());
    info.format = format ? format : (SF_FORMAT_WAV | SF_FORMAT_FLOAT);
    if (!sf_format_check(&info))
        info.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
    FileCloser out{sf_open(path.c_str(), SFM_WRITE, &info)};
    if (!out.file)
        throw std::runtime_error("cannot write " + path + ": " + sf_strerror(nullptr));
    sf_command(out.file, SFC_SET_CLIPPING, nullptr, SF_TRUE);
    const std::size_t count = channels.size();
    std::vector<float> interleaved(GetNumFrames() * count);
    for (std::size_t frame = 0; frame < GetNumFrames(); ++frame)
        for (std::size_t c = 0; c < count; ++c)
            interleaved[frame * count + c] = channels[c][frame];
    const sf_count_t wanted = static_cast<sf_count_t>(GetNumFrames());
    if (sf_writef_float(out.file, interleaved.data(), wanted) != wanted)
        throw std::runtime_error("cannot write " + path + ": " + sf_strerror(out.file));
}
