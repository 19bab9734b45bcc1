// The host side of the interface with an in-process entry: what VstHostedPlugin answers to a
// plug-in's host calls, what it records, and the records it refuses.
#include "Platform/VstSdk/AudioEffectX.h"
#include "Platform/VstSdk/Host/VstHostError.h"
#include "Platform/VstSdk/Host/VstHostedPlugin.h"
#include "Platform/VstSdk/VstOpcodes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// Asks its host everything at open and on resume, and automates parameter 1 when resumed.
class AskingEffect : public AudioEffectX {
public:
    explicit AskingEffect(audioMasterCallback host) : AudioEffectX(host, 1, 2) { canProcessReplacing(); }
    void processReplacing(float**, float**, VstInt32) override {}
    // Runs while VstHostedPlugin is being constructed, so the answers can be read as soon as the
    // constructor returns. A refused string is stored as empty.
    void open() override {
        char text[kVstMaxProductStrLen] = {};
        product = getHostProductString(text) ? text : "";
        vendor = getHostVendorString(text) ? text : "";
        version = getMasterVersion();
    }
    void resume() override {
        rate = callHost(audioMasterGetSampleRate);
        block = callHost(audioMasterGetBlockSize);
        setParameterAutomated(1, 0.625f);
        ioChanged();
        masterIdle();
    }
    std::string product, vendor;
    VstIntPtr version = 0, rate = 0, block = 0;
};

// Points to the newest instance without owning it. Closing an instance deletes its object, so read
// this only while that instance is still open.
AskingEffect* gLast = nullptr;

AEffect* AskingEntry(audioMasterCallback host) {
    // With host version 0 the entry returns null before an object exists, and gLast keeps its old
    // value.
    if (AudioEffect::QueryHostVersion(host) == 0)
        return nullptr;
    gLast = new AskingEffect(host);
    return gLast->getAeffect();
}

// Zeroed, so it has neither the magic number nor entries to call. Static storage keeps the pointer
// valid after BadEntry returns.
AEffect gBadRecord{};
AEffect* BadEntry(audioMasterCallback) { return &gBadRecord; }
AEffect* NullEntry(audioMasterCallback) { return nullptr; }

TEST(VstHostedPlugin, AnswersThePluginsHostCallsAndRecordsThem) {
    VstHostedPlugin::Options options;
    options.productString = "Product Under Test";
    options.vendorString = "Vendor Under Test";
    VstHostedPlugin plugin(AskingEntry, options);
    ASSERT_EQ(plugin.effect().object, gLast);
    EXPECT_EQ(gLast->product, "Product Under Test");
    EXPECT_EQ(gLast->vendor, "Vendor Under Test");
    EXPECT_EQ(gLast->version, 2400);
    EXPECT_EQ(plugin.effect().resvd1, reinterpret_cast<VstIntPtr>(&plugin));

    plugin.start(96000.0f, 333);
    EXPECT_EQ(gLast->rate, 96000);
    EXPECT_EQ(gLast->block, 333);
    // An assertion, because the next two lines index element 0.
    ASSERT_EQ(plugin.automations().size(), 1u);
    EXPECT_EQ(plugin.automations()[0].index, 1);
    EXPECT_EQ(plugin.automations()[0].value, 0.625f);
    // This call and the idle below come from the one resume that start() causes; open() makes
    // neither.
    EXPECT_EQ(plugin.ioChangedCount(), 1);
    EXPECT_EQ(plugin.idleCount(), 1);
    // AskingEffect does not override canDo, so this is the base class's answer.
    EXPECT_EQ(plugin.canDo("x"), 0);
}

TEST(VstHostedPlugin, RefusesMissingAndForeignRecords) {
    VstHostedPlugin::Options noVersion;
    noVersion.hostVersion = 0;
    // Here the refusal starts in the entry, which sees version 0 and returns null; NullEntry
    // returns null without asking.
    EXPECT_THROW(VstHostedPlugin(AskingEntry, noVersion), VstHostError);
    EXPECT_THROW(VstHostedPlugin(NullEntry, {}), VstHostError);
    EXPECT_THROW(VstHostedPlugin(BadEntry, {}), VstHostError);
    EXPECT_THROW(VstHostedPlugin(nullptr, {}), VstHostError);
}

} // namespace
