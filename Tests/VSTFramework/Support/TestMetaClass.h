/*
 * Describes a product with six parameters, two channel configurations and two programs, enough for
 * tests of the code that needs a meta class. The constructor registers the parameters, and
 * GetParameterName later looks them up by index. Making a core is left to a static function
 * pointer, which is shared by all instances and stays set until a test changes it.
 */
#pragma once
// A small product description of the tests' own. A test executable that needs the module's meta
// class defines the factory itself:
//   QRBPluginMetaClass* CreatePluginMetaClass() { return new TestMetaClass; }
#include "VSTFramework/Source/QRBPluginMetaClass.h"

class TestMetaClass : public QRBPluginMetaClass {
public:
    // Instances alive now: the constructor adds one and the destructor takes one away, so a test
    // can spot a meta class that was not released.
    static int sLive;
    // How CreatePluginCore makes an instance (null: it makes none).
    static PluginCore* (*sCoreFactory)(PluginPlatform* platform, const ChannelConfiguration& configuration);

    explicit TestMetaClass(ParameterFilter filter = nullptr) : QRBPluginMetaClass(filter) {
        ++sLive;
        AddParameter(ParameterRecord('inGn', 0, kParamLevel, "", -24.0f, 24.0f, 0.0f, 0.1f, true, "prmInputGain"));
        AddParameter(ParameterRecord('byps', 0, kParamSwitch, "", 0.0f, 1.0f, 0.0f, 1.0f, true, "prmBypass"));
        ParameterRecord key('keyI', 0, kParamList, "", 0.0f, 2.0f, 0.0f, 1.0f, true, "prmKeyInput");
        // The range 0 to 2 in steps of one has three values, matched by the three texts.
        key.AddValueText("Both Channels;Both;Bth");
        key.AddValueText("Left Channel;Left;Lft");
        key.AddValueText("Right Channel;Right;Rgt");
        AddParameter(key);
        AddParameter(ParameterRecord('kfFr', 0, kParamFrequency, "", 20.0f, 20000.0f, 1000.0f, 1.0f, true, "prmFreq"));
        AddParameter(ParameterRecord('edOn', 2, kParamLevel, "", -60.0f, 0.0f, 0.0f, 0.1f, true, "prmEditorOnly"));
        AddParameter(ParameterRecord('rat1', 0, kParamRatio, ":1", 0.1f, 100.0f, 1.0f, 0.1f, true, "prmRatio"));
    }
    ~TestMetaClass() override { --sLive; }

    PluginCore* CreatePluginCore(PluginPlatform* platform, const ChannelConfiguration& configuration) override {
        return sCoreFactory ? sCoreFactory(platform, configuration) : nullptr;
    }
    const char* GetSignature() override { return "Testvane"; }
    const char* GetName() override { return "Testvane Dynamics"; }
    const char* GetVersion() override { return "1.0"; }
    const char* GetCopyright() override { return "(c) the tests"; }
    void GetChannelConfigurations(std::vector<ChannelConfiguration>& configurations) override {
        // The assignment replaces whatever the caller's list held.
        configurations = {{2, 2}, {1, 1}};
    }
    const char* GetFactoryProgramsText() override { return ""; }
    bool ProgramsKeepSettings() override { return true; }
    int GetNumPrograms() override { return 2; }
    std::string GetParameterName(const ChannelConfiguration&, int index) override {
        // An index without a record gives an empty name rather than a null access.
        const ParameterRecord* record = GetParameterByIndex(index);
        return record ? record->mInternalName : "";
    }
};

// Being inline, these definitions can be included by several source files of one executable
// without clashing at link time.
inline int TestMetaClass::sLive = 0;
inline PluginCore* (*TestMetaClass::sCoreFactory)(PluginPlatform*, const ChannelConfiguration&) = nullptr;
