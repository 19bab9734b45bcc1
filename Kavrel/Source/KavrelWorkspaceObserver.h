#pragma once
// A mix-in for anything that follows the current workspace across A/B switches: it re-binds
// whenever the workspace selector changes and hands on every message of the bound workspace's
// class 'main'.
#include "VSTFramework/Source/CoreFramework/Core/MessagingServer.h"

class KavrelEditorCommon;
class KavrelWorkspace;
class KavrelWorkspaceObserverPrivateBase;
class PluginCore;

class KavrelWorkspaceObserver {
public:
    // Binds to the current workspace at once, without calling OnWorkspaceAttached.
    KavrelWorkspaceObserver(PluginCore* plugin, KavrelEditorCommon* common);
    virtual ~KavrelWorkspaceObserver();

    KavrelWorkspaceObserver(const KavrelWorkspaceObserver&) = delete;
    KavrelWorkspaceObserver& operator=(const KavrelWorkspaceObserver&) = delete;

    // After every re-binding caused by the selector.
    virtual void OnWorkspaceAttached() = 0;
    // For every message on the bound workspace's 'main' class.
    virtual void OnWorkspaceMessage(MsgCode code) = 0;

    PluginCore* GetPlugin() const;
    KavrelEditorCommon* GetEditorCommon() const;
    // The workspace bound now (null when the editor common has none).
    KavrelWorkspace* GetWorkspace() const;
    // The first word (a) of the message being delivered.
    MsgWord GetMessageArgument() const;

private:
    KavrelWorkspaceObserverPrivateBase* mPrivate;
};
