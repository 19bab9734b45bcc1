/*
 * Hands every call to a private object, which holds the subscriptions and the bound workspace.
 */
#include "Kavrel/Source/KavrelWorkspaceObserver.h"

#include "Kavrel/Source/KavrelWorkspaceObserverPrivateBase.h"

// The private object binds while this constructor runs, before a derived class exists, so that
// first binding must not reach the pure virtuals.
KavrelWorkspaceObserver::KavrelWorkspaceObserver(PluginCore* plugin, KavrelEditorCommon* common)
    : mPrivate(new KavrelWorkspaceObserverPrivateBase(plugin, common, this)) {}

KavrelWorkspaceObserver::~KavrelWorkspaceObserver() { delete mPrivate; }

PluginCore* KavrelWorkspaceObserver::GetPlugin() const { return mPrivate->GetPlugin(); }

KavrelEditorCommon* KavrelWorkspaceObserver::GetEditorCommon() const { return mPrivate->GetEditorCommon(); }

KavrelWorkspace* KavrelWorkspaceObserver::GetWorkspace() const { return mPrivate->GetWorkspace(); }

MsgWord KavrelWorkspaceObserver::GetMessageArgument() const { return mPrivate->CurrentA(); }
