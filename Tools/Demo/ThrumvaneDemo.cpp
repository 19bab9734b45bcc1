// What stands so far: a small product description of the demonstration's own, acquired as a
// module acquires its meta class, listing its parameters with their display texts, and one
// message and one timer of an instance's services.
#include <cstdio>
#include <string>
#include <vector>

#include "Platform/Win32/Win32.h"
#include "VSTFramework/Source/CoreFramework/Core/MessagePublisher.h"
#include "VSTFramework/Source/CoreFramework/Core/MessageSubscriber.h"
#include "VSTFramework/Source/CoreFramework/Core/TimerClient.h"
#include "VSTFramework/Source/MetaClassHolder.h"
#include "VSTFramework/Source/PluginServices.h"

namespace {

// A description without a plug-in behind it: the constructor registers five parameters, and main
// reads their names, defaults and units back through the base class.
class DemoMetaClass : public QRBPluginMetaClass {
public:
    DemoMetaClass() {
        AddParameter(ParameterRecord('inGn', 0, kParamLevel, "", -24.0f, 24.0f, 0.0f, 0.1f, true, "prmInputGain"));
        AddParameter(ParameterRecord('rat1', 0, kParamRatio, ":1", 0.1f, 100.0f, 2.0f, 0.1f, true, "prmZone1Ratio"));
        AddParameter(ParameterRecord('kfFr', 0, kParamFrequency, "", 20.0f, 20000.0f, 2500.0f, 1.0f, true, "prmFreq"));
        // The list parameter needs a named record, since its texts are added before the record is
        // handed to AddParameter. Three texts go with the range 0 to 2, each giving a long, a
        // middle and a short form separated by semicolons.
        ParameterRecord key('keyI', 0, kParamList, "", 0.0f, 2.0f, 1.0f, 1.0f, true, "prmKeyInput");
        key.AddValueText("Both Channels;Both;Bth");
        key.AddValueText("Left Channel;Left;Lft");
        key.AddValueText("Right Channel;Right;Rgt");
        AddParameter(key);
        AddParameter(ParameterRecord('kAud', 0, kParamSwitch, "", 0.0f, 1.0f, 1.0f, 1.0f, false, "prmKeyAudition"));
    }

    // No core is built, so this class serves only for reading the description; a caller that needs
    // a core gets null.
    PluginCore* CreatePluginCore(PluginPlatform*, const ChannelConfiguration&) override { return nullptr; }
    const char* GetSignature() override { return "Thrumvane"; }
    const char* GetName() override { return "Thrumvane (framework demonstration)"; }
    const char* GetVersion() override { return "0.1"; }
    const char* GetCopyright() override { return ""; }
    void GetChannelConfigurations(std::vector<ChannelConfiguration>& configurations) override {
        configurations = {{2, 2}, {1, 1}};
    }
    const char* GetFactoryProgramsText() override { return ""; }
    bool ProgramsKeepSettings() override { return true; }
    int GetNumPrograms() override { return 1; }
    // The channel configuration has no influence on the name, and an index without a record gives
    // an empty string instead of reading through null.
    std::string GetParameterName(const ChannelConfiguration&, int index) override {
        const ParameterRecord* record = GetParameterByIndex(index);
        return record ? record->mInternalName : "";
    }
};

// Takes the bytes from the highest down, so the text reads as the literal was written: 'rat1' is
// 0x72617431, and the shifts 24, 16, 8 and 0 give r, a, t and 1. It serves parameter ids and
// message codes alike.
std::string FourCharacters(std::uint32_t code) {
    std::string text;
    for (int shift = 24; shift >= 0; shift -= 8)
        text += static_cast<char>((code >> shift) & 0xFF);
    return text;
}

// Both bases are templates over Listener itself, which lets them call its own handlers through
// member pointers without virtual functions. They work on the same services object, which has to
// outlive the listener.
class Listener : public MessageSubscriber<Listener>, public TimerClient<Listener> {
public:
    explicit Listener(PluginServices* services)
        : MessageSubscriber<Listener>(services), TimerClient<Listener>(services, this) {}
    void OnMessage(MsgCode code) {
        std::printf("  message '%s' heard (a = %ld)\n", FourCharacters(code).c_str(), static_cast<long>(CurrentA()));
    }
    void OnTimer() { std::printf("  timer %d fired\n", CurrentTimerId()); }
};

} // namespace

// Stands outside the unnamed namespace so that it has external linkage and code in other source
// files can call it. Each call allocates a new description.
QRBPluginMetaClass* CreatePluginMetaClass() { return new DemoMetaClass; }

int main() {
    MetaClassHolder meta;
    std::printf("%s %s by %s\n\n", meta->GetName(), meta->GetVersion(), meta->GetManufacturer());
    std::printf("  %-4s %-6s %-14s %-16s %-8s %s\n", "#", "id", "name", "default", "unit", "at 3 characters");
    for (int i = 0; i < meta->GetNumParameters(); ++i) {
        // The strings behind the c_str() calls are temporaries that live until printf returns, so
        // the pointers must not be kept beyond this statement.
        const ParameterRecord* record = meta->GetParameterByIndex(i);
        std::printf("  %-4d %-6s %-14s %-16s %-8s %s\n", i, FourCharacters(record->mId).c_str(),
                    record->mInternalName, meta->FormatParameterValue(i, record->mDefault, -1).c_str(),
                    meta->GetParameterUnitLabel(i).c_str(), meta->FormatParameterValue(i, record->mDefault, 3).c_str());
    }

    std::printf("\nOne instance's services:\n");
    // Locals are destroyed in reverse order, so declaring the services first keeps them alive
    // until the listener and the publisher are gone.
    PluginServices services;
    MessagePublisher publisher(&services);
    Listener listener(&services);
    // The subscription has to stand before Send, so that the listener is already registered when
    // the message goes out.
    listener.Subscribe(publisher.Publish('cfg '), 1, &Listener::OnMessage);
    publisher.Send('cfg ', 'srte', 48000, 0);
    listener.StartTimer(kTimerPeriodic, 6, &Listener::OnTimer, 7);
    // 7 * 17 is 119 ms, while six ticks of 17 ms take 102 ms, so the period has passed when Tick
    // is called. main runs no loop of its own and therefore makes that call by hand.
    Sleep(7 * 17); // a little over the 6 ticks
    services.GetTimerManager()->Tick();
    return 0;
}
