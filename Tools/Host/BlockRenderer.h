// Runs audio through a hosted plug-in block by block, as a host's audio thread does: buffers of
// the block size made once, the same buffers for input and output when asked, the replacing or
// the accumulating call, and the plug-in's latency taken out of the result when asked.
#pragma once
#include <vector>

class VstHostedPlugin;

struct RenderSettings {
    int blockSize = 512;
    bool inPlace = false;
    bool accumulate = false;
    bool compensate = false;
};

class BlockRenderer {
public:
    BlockRenderer(VstHostedPlugin& plugin, RenderSettings settings);

    // input: one buffer per file channel; a mono input feeds every plug-in input. The result
    // has one buffer per plug-in output, as long as the input.
    std::vector<std::vector<float>> Render(const std::vector<std::vector<float>>& input);

private:
    VstHostedPlugin& mPlugin;
    RenderSettings mSettings;
};
