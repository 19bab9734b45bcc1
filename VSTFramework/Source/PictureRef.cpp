/*
 * Each handle pairs the acquisition at construction with at most one release, since releasing
 * empties it.
 */
#include "VSTFramework/Source/PictureRef.h"

PictureRef::PictureRef(PluginUIRoot* root, int resourceId)
    : mResourceId(resourceId), mPicture(root->AcquirePicture(resourceId)), mRoot(root) {}

void PictureRef::Release() {
    if (mPicture && mRoot)
        mRoot->ReleasePicture(mPicture);
    mPicture = nullptr;
}
