/*
 * Binds to the editor common's current workspace and turns incoming messages into the observer's
 * two callbacks. One handler serves both subscriptions and tells them apart by their
 * sub-reference: the workspace's messages are handed on, while a changed selector value leads to a
 * new binding and then to the attach callback.
 */
#include "Kavrel/Source/KavrelWorkspaceObserverPrivateBase.h"

#include "Kavrel/Source/KavrelEditorCommon.h"
#include "Kavrel/Source/KavrelWorkspace.h"
#include "Kavrel/Source/KavrelWorkspaceObserver.h"
#include "VSTFramework/Source/PluginCore.h"

namespace {
constexpr MsgSubRef kSubWorkspace = 0;
constexpr MsgSubRef kSubSelector = 1;
} // namespace

KavrelWorkspaceObserverPrivateBase::KavrelWorkspaceObserverPrivateBase(PluginCore* plugin, KavrelEditorCommon* common,
                                                                       KavrelWorkspaceObserver* observer)
    : MessageSubscriber<KavrelWorkspaceObserverPrivateBase>(plugin), mCommon(common), mPlugin(plugin),
      mObserver(observer) {
    Bind();
}

KavrelWorkspaceObserverPrivateBase::~KavrelWorkspaceObserverPrivateBase() = default;

void KavrelWorkspaceObserverPrivateBase::OnWorkspaceAttached() { mObserver->OnWorkspaceAttached(); }

void KavrelWorkspaceObserverPrivateBase::OnWorkspaceMessage(MsgCode code) { mObserver->OnWorkspaceMessage(code); }

void KavrelWorkspaceObserverPrivateBase::Bind() {
    if (!mCommon)
        return;
    KavrelWorkspace* workspace = mCommon->GetWorkspace(-1);
    // Without a current workspace the earlier pointer and subscriptions stay as they were.
    if (!workspace)
        return;
    mWorkspace = workspace;
    const auto handler = &KavrelWorkspaceObserverPrivateBase::OnMessage;
    Subscribe(workspace->GetMsgClassId(KavrelWorkspace::kMsgClass), kSubWorkspace, handler, true);
    Subscribe(mCommon->GetWorkspaceSelector()->GetMsgClassId(), kSubSelector, handler, true);
}

void KavrelWorkspaceObserverPrivateBase::OnMessage(MsgCode code) {
    if (code == kMsgClassDestroyed) {
        // The workspace (or the selector) is going away; it is never followed again.
        if (CurrentSubRef() == kSubWorkspace)
            mWorkspace = nullptr;
        // Destruction is not handed on: after the workspace's own, the observer can tell only by
        // GetWorkspace() giving null.
        return;
    }
    if (CurrentSubRef() == kSubWorkspace) {
        OnWorkspaceMessage(code);
    } else if (CurrentSubRef() == kSubSelector && code == kMsgControlValueChanged) {
        // Bind first, so that GetWorkspace() already gives the newly selected workspace inside the
        // callback.
        Bind();
        OnWorkspaceAttached();
    }
}
