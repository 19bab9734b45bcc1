#pragma once
// The subscriptions of one KavrelWorkspaceObserver: key 0 on the bound workspace's 'main', key 1
// on the workspace selector. Each binding replaces the earlier subscriptions.
#include "VSTFramework/Source/CoreFramework/Core/MessageSubscriber.h"

class KavrelEditorCommon;
class KavrelWorkspace;
class KavrelWorkspaceObserver;
class PluginCore;

class KavrelWorkspaceObserverPrivateBase : public MessageSubscriber<KavrelWorkspaceObserverPrivateBase> {
public:
    KavrelWorkspaceObserverPrivateBase(PluginCore* plugin, KavrelEditorCommon* common,
                                       KavrelWorkspaceObserver* observer);
    ~KavrelWorkspaceObserverPrivateBase() override;

    virtual void OnWorkspaceAttached();
    virtual void OnWorkspaceMessage(MsgCode code);

    // Takes the current workspace and subscribes to it and to the selector.
    void Bind();

    KavrelEditorCommon* GetEditorCommon() const { return mCommon; }
    KavrelWorkspace* GetWorkspace() const { return mWorkspace; }
    PluginCore* GetPlugin() const { return mPlugin; }

private:
    void OnMessage(MsgCode code);

    KavrelEditorCommon* mCommon;
    KavrelWorkspace* mWorkspace = nullptr;
    PluginCore* mPlugin;
    KavrelWorkspaceObserver* mObserver;
};
