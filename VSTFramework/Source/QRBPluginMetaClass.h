#pragma once
// The module's description of its product: parameter records in a fixed order, their display
// texts, names, channel configurations, factory programs and meters. One use-counted instance
// per module (MetaClassHolder.h); the product derives from it, each binding once more.
#include <cstdint>
#include <string>
#include <vector>

#include "VSTFramework/Source/ChannelConfiguration.h"
#include "VSTFramework/Source/MeterDescription.h"
#include "VSTFramework/Source/ParameterRecord.h"

class PluginCore;
class PluginPlatform;

// Answers whether the module publishes a record; null admits every record.
using ParameterFilter = bool (*)(const ParameterRecord& record);

class QRBPluginMetaClass {
public:
    explicit QRBPluginMetaClass(ParameterFilter filter = nullptr);
    virtual ~QRBPluginMetaClass();

    QRBPluginMetaClass(const QRBPluginMetaClass&) = delete;
    QRBPluginMetaClass& operator=(const QRBPluginMetaClass&) = delete;

    // A new instance of the product, owned by the caller.
    virtual PluginCore* CreatePluginCore(PluginPlatform* platform, const ChannelConfiguration& configuration) = 0;
    virtual const char* GetSignature() = 0;
    virtual const char* GetName() = 0;
    virtual const char* GetVersion() = 0;
    virtual const char* GetCopyright() = 0;
    virtual const char* GetManufacturer();
    // In order of preference.
    virtual void GetChannelConfigurations(std::vector<ChannelConfiguration>& configurations) = 0;
    virtual bool HasSideChainInput();
    // Program bank text, constant and owned by the module.
    virtual const char* GetFactoryProgramsText() = 0;
    virtual bool ProgramsKeepSettings() = 0;
    virtual int GetNumPrograms() = 0;
    virtual int GetNumParameters();
    virtual std::string GetParameterName(const ChannelConfiguration& configuration, int index) = 0;
    virtual std::string GetParameterUnitLabel(int index);
    // maxLength -1: unlimited.
    virtual std::string FormatParameterValue(int index, float value, int maxLength);
    virtual const ParameterRecord* GetParameterByIndex(int index);
    virtual const ParameterRecord* GetParameterById(std::uint32_t id);
    virtual bool SuppressesSettingsChunk();
    // Clears a given list and answers whether the product has meters (false here).
    virtual bool GetMeterDescriptions(const ChannelConfiguration* configuration, std::vector<MeterDescription>* out);
    // Adds a copy unless the filter rejects it or its id is taken.
    virtual void AddParameter(const ParameterRecord& record);

    static const char* KindUnitLabel(std::int32_t kind);

private:
    std::vector<ParameterRecord> mRecords;
    ParameterFilter mFilter;
};
