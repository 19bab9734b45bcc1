#pragma once
// The product with an editor that holds only the transfer-map editor, placed as the main editor
// places it: bitmap (239, 80), 154 x 265, in a content frame that shows the editor bitmap from
// row 60. For the map's tests and benchmarks.
#include "Kavrel/Source/Kavrel.h"
#include "Kavrel/Source/KavrelIOMap.h"
#include "Kavrel/Source/QRBKavrelMetaClass.h"
#include "VSTFramework/Source/CoreFramework/Drawing/DrawContext.h"
#include "VSTFramework/Source/PictureRef.h"
#include "VSTFramework/Source/PluginUIRoot.h"
#include "VSTFramework/Source/Win/OGWorld.h"

// The product's meta class as a binding completes it.
class IOMapMetaClass : public QRBKavrelMetaClass {
public:
    bool ProgramsKeepSettings() override { return true; }
};

// The editor's content: the bitmap from row 60 and the map at its place.
class IOMapContent : public Frame {
public:
    static constexpr int kWidth = 632;
    static constexpr int kHeight = 419;

    IOMapContent(Kavrel* core, PluginUIRoot* root)
        : Frame(root->GetRootFrame(), 0, 0, kWidth, kHeight, 0, 0), skin(root, 5555) {
        SetChildOffset(Point{0, -60});
        map = new KavrelIOMap(core, this, Point{239, 80}, Point{154, 265}, skin.GetPicture());
    }
    ~IOMapContent() override {
        while (!mChildren.empty())
            delete mChildren.front();
        skin.Release();
    }
    void Draw(DrawContext& context, const Rect&) override {
        context.CopyBits(*skin.GetPicture(), Rect{0, 60, kWidth, 60 + kHeight}, Point{0, 0}, true);
    }

    PictureRef skin;
    KavrelIOMap* map = nullptr;
};

class IOMapKavrel : public Kavrel {
public:
    using Kavrel::Kavrel;
    Frame* CreateEditor(PluginUIRoot* root) override {
        content = new IOMapContent(this, root);
        return content;
    }
    IOMapContent* content = nullptr;
};
