#include "VSTFramework/Source/MetaClassHolder.h"

#include "VSTFramework/Source/AppFrameExceptions.h"

// Each module defines the factory of its product. Binaries that hold no product (tools and tests
// of the lower layers, which may still link pieces of the instance) get this stand-in, and
// acquiring then fails.
#if defined(__GNUC__)
__attribute__((weak)) QRBPluginMetaClass* CreatePluginMetaClass() { return nullptr; }
#endif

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
