#pragma once
// A handle to a picture shared through the editor root's use-counted cache. Holders call Release
// before the root closes (frames do it in their destructors).
#include "VSTFramework/Source/PluginUIRoot.h"

class OGWorld;

class PictureRef {
public:
    PictureRef() = default;
    // Throws what the root's CreatePicture throws; the cache keeps nothing then.
    PictureRef(PluginUIRoot* root, int resourceId);

    // Gives the picture back (a null picture is not given back); the handle stays empty.
    void Release();
    OGWorld* GetPicture() const { return mPicture; }
    int GetResourceId() const { return mResourceId; }

private:
    int mResourceId = 0;
    OGWorld* mPicture = nullptr;
    PluginUIRoot* mRoot = nullptr;
};
