// Parameter values between host, core and editor: host values are applied through the product
// and remembered for the editor's next pass; posts to the host are filtered so that nothing is
// echoed back and forth.
#include <cmath>

#include "VSTFramework/Source/PluginCore.h"
#include "VSTFramework/Source/QRBPluginMetaClass.h"

void PluginCore::ResetParameterCaches() {
    const std::size_t count = static_cast<std::size_t>(mMetaClass->GetNumParameters());
    mArrivedCount.store(0, std::memory_order_relaxed);
    mSyncedCount = 0;
    mLatestHostValue = std::vector<std::atomic<float>>(count);
    for (std::atomic<float>& value : mLatestHostValue)
        value.store(kNoValue, std::memory_order_relaxed);
    mHostValuePending = std::vector<std::atomic<bool>>(count);
    for (std::atomic<bool>& pending : mHostValuePending)
        pending.store(false, std::memory_order_relaxed);
    mSentValue = std::vector<std::atomic<float>>(count);
    for (std::atomic<float>& value : mSentValue)
        value.store(kNoValue, std::memory_order_relaxed);
}

void PluginCore::SetParameterValue(const ParameterRecord* record, float value) {
    // The host echoing the value being posted to it right now.
    if (!record || record->mId == mPostingId.load(std::memory_order_relaxed))
        return;
    // A host value that is no number would reach the audio path; it is dropped.
    if (std::isnan(value))
        return;
    InternalChangeGuard guard(*this);
    if ((record->mFlags & kParamFollowsHostOnlyWithEditor) && !IsEditorOpen())
        return;
    const std::size_t index = static_cast<std::size_t>(record->mIndex);
    const bool known = record->mIndex >= 0 && index < mSentValue.size();
    if (ApplyParameterValue(record, value) && known) {
        mLatestHostValue[index].store(value, std::memory_order_relaxed);
        mHostValuePending[index].store(true, std::memory_order_release);
        mArrivedCount.fetch_add(1, std::memory_order_release);
    }
    // The next post of this parameter reaches the host even when it equals the last one sent.
    if (known)
        mSentValue[index].store(kNoValue, std::memory_order_relaxed);
}

void PluginCore::SetParameterValueByIndex(int index, float value) {
    if (const ParameterRecord* record = mMetaClass->GetParameterByIndex(index))
        SetParameterValue(record, value);
}

float PluginCore::GetParameterValueByIndex(int index) {
    const ParameterRecord* record = mMetaClass->GetParameterByIndex(index);
    return record ? GetParameterValue(record) : 0.0f;
}

void PluginCore::PostParameterToHost(std::uint32_t id, float value, bool force) {
    struct PostingId {
        std::atomic<std::uint32_t>& guard;
        PostingId(std::atomic<std::uint32_t>& g, std::uint32_t id) : guard(g) {
            guard.store(id, std::memory_order_relaxed);
        }
        ~PostingId() { guard.store(kNoParameterId, std::memory_order_relaxed); }
    } posting(mPostingId, id);

    const ParameterRecord* record = mMetaClass->GetParameterById(id);
    if (!record)
        return;
    value = ClampValue(value, record->mMinimum, record->mMaximum);
    if (IsInternalChange())
        return;
    const std::size_t index = static_cast<std::size_t>(record->mIndex);
    if (index >= mSentValue.size())
        return;
    if (!force && value == mSentValue[index].load(std::memory_order_relaxed))
        return;
    mSentValue[index].store(value, std::memory_order_relaxed);
    if (mPlatform)
        mPlatform->SendParameterToHost(record->mIndex, value);
}

void PluginCore::SyncParametersToEditor() {
    const std::int32_t arrived = mArrivedCount.load(std::memory_order_acquire);
    if (arrived == mSyncedCount)
        return;
    mSyncedCount = arrived;
    // Every value the host set since the last pass, even one equal to the value pushed before:
    // an edit, a load or a workspace switch may have changed what the editor shows meanwhile.
    for (std::size_t i = 0; i < mHostValuePending.size(); ++i) {
        if (!mHostValuePending[i].exchange(false, std::memory_order_acquire))
            continue;
        const float latest = mLatestHostValue[i].load(std::memory_order_relaxed);
        InternalChangeGuard guard(*this);
        SyncControlsFromParameter(mMetaClass->GetParameterByIndex(static_cast<int>(i)), latest);
    }
}

void PluginCore::DropPendingHostValues() {
    for (std::atomic<bool>& pending : mHostValuePending)
        pending.store(false, std::memory_order_relaxed);
}
