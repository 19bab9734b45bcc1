#pragma once
// The product's description: names, channel configurations, the side-chain input, the factory
// programs, the 57 parameter records with their display names and value texts, and the meters.
// Each binding derives from it, passing the filter of the records it publishes, and says
// whether programs keep their own settings.
#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "VSTFramework/Source/QRBPluginMetaClass.h"

class QRBKavrelMetaClass : public QRBPluginMetaClass {
public:
    static constexpr std::int32_t kNumParameterRecords = 57;
    // The seven host meter ids, in this order.
    static constexpr std::array<std::uint32_t, 7> kMeterIds = {'mInm', 'siLm', 'siRm', 'attm', 'mOtm', 'soLm', 'soRm'};

    explicit QRBKavrelMetaClass(ParameterFilter filter = nullptr);
    ~QRBKavrelMetaClass() override;

    PluginCore* CreatePluginCore(PluginPlatform* platform, const ChannelConfiguration& configuration) override;
    const char* GetSignature() override;
    const char* GetName() override;
    const char* GetVersion() override;
    const char* GetCopyright() override;
    const char* GetManufacturer() override;
    void GetChannelConfigurations(std::vector<ChannelConfiguration>& configurations) override;
    bool HasSideChainInput() override;
    const char* GetFactoryProgramsText() override;
    int GetNumPrograms() override;
    // The same for every configuration; "N/A" for a record without a display name.
    std::string GetParameterName(const ChannelConfiguration& configuration, int index) override;
    bool SuppressesSettingsChunk() override;
    bool GetMeterDescriptions(const ChannelConfiguration* configuration, std::vector<MeterDescription>* out) override;

    // The text of a key-input value (-1 both inputs, 0 .. inputs - 1 one input, inputs the
    // side chain), name variants separated by ';'.
    virtual std::string GetKeyInputValueName(const ChannelConfiguration& configuration, int value);

    // {min, max} of the key input for a configuration.
    std::pair<int, int> GetKeyInputRange(const ChannelConfiguration& configuration);

    // The display name of a parameter id, or "N/A".
    static std::string GetDisplayName(std::uint32_t id);

private:
    // The 57 records in their fixed order (QRBKavrelParameterTable.cpp).
    void AddParameterTable();
};
