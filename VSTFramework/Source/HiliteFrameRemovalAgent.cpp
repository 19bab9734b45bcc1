/*
 * Keeps one message subscription per watched frame, found again through the map, and ends it when
 * the frame reports its destruction, after which the root forgets the frame.
 */
#include "VSTFramework/Source/HiliteFrameRemovalAgent.h"

#include "VSTFramework/Source/CoreFramework/Controls/Frame.h"

void PluginUIRoot::HiliteFrameRemovalAgent::Watch(Frame* frame) {
    if (IsWatching(frame))
        return;
    // Counts on after StopWatching, so a frame watched again gets a fresh number.
    const MsgSubRef ref = mNextRef++;
    Subscribe(frame->GetMsgClassId(), ref, &HiliteFrameRemovalAgent::OnFrameMessage);
    mRefs[frame] = ref;
}

void PluginUIRoot::HiliteFrameRemovalAgent::StopWatching(Frame* frame) {
    const auto found = mRefs.find(frame);
    if (found == mRefs.end())
        return;
    Unsubscribe(found->second);
    mRefs.erase(found);
}

void PluginUIRoot::HiliteFrameRemovalAgent::OnFrameMessage(MsgCode code) {
    if (code != Frame::kMsgDestroyed)
        return;
    Frame* frame = reinterpret_cast<Frame*>(CurrentB());
    StopWatching(frame);
    mRoot->ForgetParameterFrame(frame);
}
