/*
 * Subscribes to each added lamp and keeps the lamps in a list; a press message from one of them
 * leads to ClearAll, which clears the whole list before it sends the group's single announcement.
 */
#include "VSTFramework/Source/CoreFramework/Controls/AudioOverloadIndicatorClearGroup.h"

#include <algorithm>

#include "VSTFramework/Source/CoreFramework/Controls/AudioOverloadIndicator.h"

AudioOverloadIndicatorClearGroup::AudioOverloadIndicatorClearGroup(PluginServices* services)
    : MessagePublisher(services), MessageSubscriber<AudioOverloadIndicatorClearGroup>(services) {
    Publish(kMsgClass);
}

void AudioOverloadIndicatorClearGroup::AddIndicator(AudioOverloadIndicator* indicator) {
    // The reference only counts up, so a lamp added after another has left gets a number not used
    // before.
    Subscribe(indicator->GetMsgClassId(), mAdded++, &AudioOverloadIndicatorClearGroup::OnIndicatorMessage, true);
    mIndicators.push_back(indicator);
}

void AudioOverloadIndicatorClearGroup::OnIndicatorMessage(MsgCode code) {
    if (code == Frame::kMsgDestroyed) {
        // Only addresses are compared, both as Frame*, and the departing lamp is not called.
        auto* frame = reinterpret_cast<Frame*>(CurrentB());
        mIndicators.erase(
            std::remove_if(mIndicators.begin(), mIndicators.end(),
                           [frame](AudioOverloadIndicator* i) { return static_cast<Frame*>(i) == frame; }),
            mIndicators.end());
    } else if (code == Frame::kMousePress) {
        ClearAll();
    }
}

void AudioOverloadIndicatorClearGroup::ClearAll() {
    for (AudioOverloadIndicator* indicator : mIndicators)
        indicator->Clear();
    Send(kMsgClass, kMsgClearedAll, 0, 0);
}
