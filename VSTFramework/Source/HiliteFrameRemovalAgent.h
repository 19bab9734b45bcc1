#pragma once
// Watches every frame that has parameter registrations and drops them when the frame is
// destroyed, so no highlight or touch ever reaches a dead frame.
#include <map>

#include "VSTFramework/Source/CoreFramework/Core/MessageSubscriber.h"
#include "VSTFramework/Source/PluginUIRoot.h"

class PluginUIRoot::HiliteFrameRemovalAgent : public MessageSubscriber<PluginUIRoot::HiliteFrameRemovalAgent> {
public:
    HiliteFrameRemovalAgent(PluginServices* services, PluginUIRoot* root)
        : MessageSubscriber<HiliteFrameRemovalAgent>(services), mRoot(root) {}
    ~HiliteFrameRemovalAgent() override = default;

    // Watching a frame twice is watching it once.
    void Watch(Frame* frame);
    void StopWatching(Frame* frame);
    bool IsWatching(Frame* frame) const { return mRefs.count(frame) != 0; }

private:
    void OnFrameMessage(MsgCode code);

    PluginUIRoot* mRoot;
    // A frame pointer does not fit a subscription reference: each watched frame gets a number.
    std::map<Frame*, MsgSubRef> mRefs;
    MsgSubRef mNextRef = 1;
};
