#include "VSTFramework/Source/MetaClassHolder.h"

#include "VSTFramework/Source/AppFrameExceptions.h"

namespace {
QRBPluginMetaClass* gMetaClass = nullptr;
int gUseCount = 0;
} // namespace

QRBPluginMetaClass* AcquireMetaClass() {
    if (gUseCount == 0) {
        gMetaClass = CreatePluginMetaClass();
        // A module without a product cannot give out uses.
        if (!gMetaClass)
            throw AppFrame::ResAlloc();
    }
    ++gUseCount;
    return gMetaClass;
}

QRBPluginMetaClass* GetMetaClass() { return gMetaClass; }

void ReleaseMetaClass() {
    if (gUseCount == 0)
        return;
    if (--gUseCount == 0) {
        QRBPluginMetaClass* metaClass = gMetaClass;
        gMetaClass = nullptr;
        delete metaClass;
    }
}

int GetMetaClassUseCount() { return gUseCount; }
