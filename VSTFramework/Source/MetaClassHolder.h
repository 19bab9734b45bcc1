#pragma once
// The module's one meta class, created at the first acquisition and deleted at the last
// release. Acquisition and release run on the host's main or UI thread.
#include "VSTFramework/Source/QRBPluginMetaClass.h"

// The module's factory of its meta class; each module (and each test product) defines it.
QRBPluginMetaClass* CreatePluginMetaClass();

QRBPluginMetaClass* AcquireMetaClass();
// Null before the first acquisition and after the last release.
QRBPluginMetaClass* GetMetaClass();
void ReleaseMetaClass();
// The number of uses now.
int GetMetaClassUseCount();

// Holds one use for its life.
class MetaClassHolder {
public:
    MetaClassHolder() { AcquireMetaClass(); }
    ~MetaClassHolder() { ReleaseMetaClass(); }

    MetaClassHolder(const MetaClassHolder&) = delete;
    MetaClassHolder& operator=(const MetaClassHolder&) = delete;

    QRBPluginMetaClass* GetMetaClass() const { return ::GetMetaClass(); }
    QRBPluginMetaClass* operator->() const { return ::GetMetaClass(); }
};
