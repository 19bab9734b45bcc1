#pragma once
// The first object of every settings text: who wrote it (the product's names and version) and
// for which channel configuration. Read back, it is handed to the product's LoadSettings.
#include <cstdint>
#include <string>

#include "DizeZizaVod/Serialization/Serializable.h"

class PluginCore;

class QRBPluginSettingsMetaData : public Serialization::Serializable {
public:
    static constexpr const char* kObjectName = "Settings Metadata";

    // Empty, for reading.
    QRBPluginSettingsMetaData() = default;
    // The running instance, for writing.
    explicit QRBPluginSettingsMetaData(PluginCore& core);
    // Given values, for texts written on another product's behalf (factory programs).
    QRBPluginSettingsMetaData(std::string signature, std::string name, std::string version, std::string copyright,
                              std::string manufacturer, std::int32_t inputs, std::int32_t outputs);

    const char* GetTypeName() const override { return "PluginCore_SettingsMetaData"; }
    void Save(Serialization::Archive& archive) override;
    // Every attribute is required: a missing or mistyped one makes the text fail to load.
    void Load(Serialization::Archive& archive) override;

    const std::string& GetSignature() const { return mSignature; }
    const std::string& GetName() const { return mName; }
    const std::string& GetVersion() const { return mVersion; }
    const std::string& GetCopyright() const { return mCopyright; }
    const std::string& GetManufacturer() const { return mManufacturer; }
    std::int32_t GetInputs() const { return mInputs; }
    std::int32_t GetOutputs() const { return mOutputs; }

private:
    std::string mSignature;
    std::string mName;
    std::string mVersion;
    std::string mCopyright;
    std::string mManufacturer;
    std::int32_t mInputs = 0;
    std::int32_t mOutputs = 0;
};
