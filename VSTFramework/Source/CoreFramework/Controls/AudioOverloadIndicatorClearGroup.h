#pragma once
// Clears a set of overload lamps together: a press on any of them, or ClearAll, clears them all
// and then announces 'clal' on the class 'genp' (a = b = 0). A lamp that is destroyed leaves.
#include <cstdint>
#include <vector>

#include "VSTFramework/Source/CoreFramework/Core/MessagePublisher.h"
#include "VSTFramework/Source/CoreFramework/Core/MessageSubscriber.h"

class AudioOverloadIndicator;

class AudioOverloadIndicatorClearGroup : public MessagePublisher,
                                         public MessageSubscriber<AudioOverloadIndicatorClearGroup> {
public:
    static constexpr MsgClassRef kMsgClass = 'genp';
    static constexpr MsgCode kMsgClearedAll = 'clal';

    explicit AudioOverloadIndicatorClearGroup(PluginServices* services);
    ~AudioOverloadIndicatorClearGroup() override = default;

    void AddIndicator(AudioOverloadIndicator* indicator);
    void ClearAll();

    const std::vector<AudioOverloadIndicator*>& GetIndicators() const { return mIndicators; }
    using MessagePublisher::GetMsgClassId;

private:
    void OnIndicatorMessage(MsgCode code);

    std::vector<AudioOverloadIndicator*> mIndicators;
    MsgSubRef mAdded = 0;
};
