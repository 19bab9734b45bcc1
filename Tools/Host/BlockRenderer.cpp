/*
 * Cuts a recording into blocks, passes each through the plug-in's process call and joins the
 * outputs into one result. Settings are checked at construction, so rendering starts with a
 * positive block size. The buffers are made once per render and reused, and the pointer lists
 * handed to the plug-in aim at them throughout. The plug-in is held by reference and must outlive
 * the renderer.
 */
#include "Tools/Host/BlockRenderer.h"

#include "Platform/VstSdk/Host/VstHostedPlugin.h"

#include <algorithm>
#include <stdexcept>

BlockRenderer::BlockRenderer(VstHostedPlugin& plugin, RenderSettings settings) : mPlugin(plugin), mSettings(settings) {
    if (mSettings.blockSize <= 0)
        throw std::invalid_argument("block size must be positive");
    if (mSettings.inPlace && mSettings.accumulate)
        throw std::invalid_argument("in-place processing cannot accumulate");
}

std::vector<std::vector<float>> BlockRenderer::Render(const std::vector<std::vector<float>>& input) {
    AEffect& effect = mPlugin.effect();
    const std::size_t inputs = static_cast<std::size_t>(std::max(0, effect.numInputs));
    const std::size_t outputs = static_cast<std::size_t>(std::max(0, effect.numOutputs));
    // The first channel sets the length, so the other channels must hold at least as many samples.
    const std::size_t frames = input.empty() ? 0 : input[0].size();
    const std::size_t block = static_cast<std::size_t>(mSettings.blockSize);
    const bool accumulate = mSettings.accumulate || !mPlugin.hasFlag(effFlagsCanReplacing);
    if (accumulate && !effect.process)
        throw std::runtime_error("the plug-in has no accumulating process call");
    if (!accumulate && !effect.processReplacing)
        throw std::runtime_error("the plug-in has no replacing process call");
    const std::size_t latency = mSettings.compensate ? static_cast<std::size_t>(std::max(0, effect.initialDelay)) : 0;

    // In place, inputs and outputs share the first channels' buffers.
    const std::size_t shared = mSettings.inPlace ? std::max(inputs, outputs) : 0;
    // Sharing needs a buffer for the larger of the two counts: with 1 input and 2 outputs, two are
    // made and the second goes in silent.
    std::vector<std::vector<float>> inBuffers(mSettings.inPlace ? shared : inputs, std::vector<float>(block));
    std::vector<std::vector<float>> outBuffers(mSettings.inPlace ? 0 : outputs, std::vector<float>(block));
    std::vector<float*> inPointers, outPointers;
    for (std::size_t c = 0; c < inputs; ++c)
        inPointers.push_back(inBuffers[c].data());
    for (std::size_t c = 0; c < outputs; ++c)
        outPointers.push_back(mSettings.inPlace ? inBuffers[c].data() : outBuffers[c].data());

    std::vector<std::vector<float>> result(outputs);
    for (auto& channel : result)
        channel.reserve(frames);
    // Running past the input by the latency pushes the delayed tail out: 1000 frames with latency
    // 100 and blocks of 512 give calls of 512, 512 and 76, and dropping the first 100 output
    // samples leaves 1000.
    const std::size_t total = frames + latency;
    for (std::size_t position = 0; position < total; position += block) {
        const std::size_t count = std::min(block, total - position);
        // Clearing gives silence past the end of the input, and in place it also removes the last
        // block's output.
        for (auto& buffer : inBuffers)
            std::fill(buffer.begin(), buffer.end(), 0.0f);
        for (std::size_t c = 0; c < inputs && !input.empty(); ++c) {
            const std::vector<float>& source = input[std::min(c, input.size() - 1)];
            for (std::size_t i = 0; i < count && position + i < frames; ++i)
                inBuffers[c][i] = source[position + i];
        }
        // The accumulating call adds to what is already there, so old output must go first.
        for (auto& buffer : outBuffers)
            std::fill(buffer.begin(), buffer.end(), 0.0f);
        const VstInt32 n = static_cast<VstInt32>(count);
        if (accumulate)
            mPlugin.processAccumulating(inPointers.data(), outPointers.data(), n);
        else
            mPlugin.processReplacing(inPointers.data(), outPointers.data(), n);
        for (std::size_t i = 0; i < count; ++i) {
            if (position + i < latency)
                continue;
            for (std::size_t c = 0; c < outputs; ++c)
                result[c].push_back(outPointers[c][i]);
        }
    }
    return result;
}
