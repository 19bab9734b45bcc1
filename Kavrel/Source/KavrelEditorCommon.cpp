/*
 * Owns the workspaces, the meters and the controls that the editor and the audio engine share.
 * Workspaces are copied, reset and stored through their serialised form: a snapshot of the first
 * one is taken at construction and read back to restore defaults, and a copy is a write followed
 * by a read. Most access goes through GetWorkspace, where a negative index means the one the
 * selector points at.
 */
#include "Kavrel/Source/KavrelEditorCommon.h"

#include <cstdio>
#include <cstring>
#include <sstream>

#include "DizeZizaVod/Serialization/Assertion.h"
#include "DizeZizaVod/Serialization/XMLArchive.h"
#include "Kavrel/Source/KavrelWorkspace.h"
#include "VSTFramework/Source/MetaClassHolder.h"
#include "VSTFramework/Source/PluginCore.h"

namespace {

// Writes a workspace as the object "data" of an archive of the given type.
std::string WriteWorkspaceText(KavrelWorkspace& workspace, const char* archiveType) {
    // The object name "data" must match the one in ReadWorkspaceText; the archive type differs
    // between snapshot and copy, but the reader is not told it.
    std::ostringstream out;
    Serialization::XMLArchive archive(out, archiveType, false);
    archive.BeginWrite();
    workspace.WriteObject(archive, "data");
    archive.EndWrite();
    return out.str();
}

void ReadWorkspaceText(KavrelWorkspace& workspace, const std::string& text) {
    Serialization::XMLArchive archive(text.data(), text.size());
    archive.BeginRead();
    workspace.ReadObject(archive, "data");
}

} // namespace

KavrelEditorCommon::KavrelEditorCommon(PluginCore* plugin, std::int32_t count)
    : MessagePublisher(plugin), MessageSubscriber<KavrelEditorCommon>(plugin), mPlugin(plugin),
      mWorkspaceSelector(plugin, 0, count - 1, 0, 0), mKeyAuditionController(plugin, 0, 3, 0, 0),
      mLookAheadDispSamplesController(plugin, false) {
    try {
        AcquireMetaClass();
        // Set only once the acquire has returned, so that DeleteOwned releases the meta class
        // exactly when it was taken.
        mHoldsMetaClass = true;
        // Input meters are counted by output channels as well, so both lists have the same length.
        const std::int32_t channels = plugin->GetChannelConfiguration().outputs;
        for (std::int32_t c = 0; c < channels; ++c) {
            mInputMeters.push_back(std::make_unique<MeteringManager>(true));
            mOutputMeters.push_back(std::make_unique<MeteringManager>(true));
        }
        for (std::int32_t i = 0; i < kNumLevelMeters; ++i)
            mLevelMeters.push_back(std::make_unique<MeteringManager>(true));
        mBoostMeter = std::make_unique<MeteringManager>(false);
        mReductionMeter = std::make_unique<MeteringManager>(false);

        Publish(kMsgClass);
        mLevelMeters[0]->SetDecibelInput();
        mLevelMeters[2]->SetDecibelInput();

        // With the room reserved, push_back cannot fail and lose a workspace just created. A
        // negative count is taken as 0, since the cast would turn it into a huge size.
        mWorkspaces.reserve(static_cast<std::size_t>(count > 0 ? count : 0));
        for (std::int32_t i = 0; i < count; ++i)
            mWorkspaces.push_back(new KavrelWorkspace(plugin));
        // Taken while the first workspace is still as constructed; any workspace can be reset from
        // this one text.
        if (!mWorkspaces.empty())
            mDefaultSnapshot = WriteWorkspaceText(*mWorkspaces[0], "default");
    } catch (...) {
        DeleteOwned();
        throw;
    }
}

KavrelEditorCommon::~KavrelEditorCommon() { DeleteOwned(); }

void KavrelEditorCommon::DeleteOwned() {
    for (KavrelWorkspace* workspace : mWorkspaces)
        delete workspace;
    mWorkspaces.clear();
    if (mHoldsMetaClass) {
        mHoldsMetaClass = false;
        ReleaseMetaClass();
    }
}

KavrelWorkspace* KavrelEditorCommon::GetWorkspace(std::int32_t index) const {
    if (index < 0)
        index = mWorkspaceSelector.GetValue();
    if (index < 0 || index >= GetNumWorkspaces())
        return nullptr;
    return mWorkspaces[static_cast<std::size_t>(index)];
}

bool KavrelEditorCommon::HasKeyInputChoices() const {
    if (mPlugin->GetChannelConfiguration().inputs > 1)
        return true;
    QRBPluginMetaClass* metaClass = GetMetaClass();
    return metaClass && metaClass->HasSideChainInput();
}

void KavrelEditorCommon::RestoreDefaultWorkspace(std::int32_t index) {
    KavrelWorkspace* workspace = GetWorkspace(index);
    if (!workspace)
        return;
    ReadWorkspaceText(*workspace, mDefaultSnapshot);
    // The index stays the same; the selector is set again after the contents were replaced.
    mWorkspaceSelector.ForceSetValue(mWorkspaceSelector.GetValue());
}

// The workspace count check below stays on line 105: its failure text names the line, which
// tests and reports rely on. Code above it moves it; adjust this comment's length to keep it
// (a formatter takes out blank lines here).

void KavrelEditorCommon::CopyWorkspace() {
    ORU_CHECK(mWorkspaces.size()==2) << "KavrelEditorCommon::CopyWorkspace: # of workspaces != 2";
    KavrelWorkspace* source = GetWorkspace(-1);
    // The target is the workspace not selected: with 0 selected it is 1, otherwise 0.
    KavrelWorkspace* target = mWorkspaces[mWorkspaceSelector.GetValue() == 0 ? 1 : 0];
    ReadWorkspaceText(*target, WriteWorkspaceText(*source, "copy"));
}

// Only the selected workspace is stored, and not which one it was. Load therefore reads into
// whichever is selected at that time.
void KavrelEditorCommon::Save(Serialization::Archive& archive) {
    archive.WriteBool("mLookAheadDispSamplesController", mLookAheadDispSamplesController.GetValue() != 0);
    if (KavrelWorkspace* workspace = GetWorkspace(-1))
        workspace->WriteObject(archive, "current_workspace");
}

void KavrelEditorCommon::Load(Serialization::Archive& archive) {
    mLookAheadDispSamplesController.SetValueSilently(archive.ReadBool("mLookAheadDispSamplesController", false) ? 1
                                                                                                                : 0);
    if (KavrelWorkspace* workspace = GetWorkspace(-1))
        workspace->ReadObject(archive, "current_workspace");
    mWorkspaceSelector.ForceSetValue(mWorkspaceSelector.GetValue());
}

void FormatRatioText(float ratio, bool withSuffix, char* buffer, std::size_t size) {
    if (!buffer || size == 0)
        return;
    const double r = ratio;
    char number[32];
    // The 0.005 lets ratios that would round to 1.00 take this branch: 0.996 prints "1", while
    // 0.99 prints "0.99" below.
    if (r + 0.005 >= 1.0) {
        if (r < 50.0) {
            const double f = r - static_cast<double>(static_cast<long long>(r));
            // One decimal is shown only when it would not be zero: 2.5 gives "2.5", but 2.04 gives
            // "2" and 2.97 gives "3".
            std::snprintf(number, sizeof number, f >= 0.05 && f < 0.95 ? "%.1f" : "%.0f", r);
        } else {
            std::snprintf(number, sizeof number, ">50");
        }
    } else if (r >= 0.0) {
        std::snprintf(number, sizeof number, "%.2f", r);
    } else {
        // A NaN fails both comparisons above and ends here too.
        std::snprintf(number, sizeof number, "< 0");
    }
    number[8] = '\0';
    // A short buffer gets a cut but terminated text.
    std::snprintf(buffer, size, "%s%s", number, withSuffix ? ":1" : "");
}
