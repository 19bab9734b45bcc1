/*
 * Carries the product's identity and channel counts between a running instance and a settings
 * text. For writing, the fields are filled from the core's meta class or from given values, and
 * Save stores them. For reading, an empty object is filled by Load and then queried through its
 * getters. Save and Load share only the attribute names, which therefore have to agree.
 */
#include "VSTFramework/Source/QRBPluginSettingsMetaData.h"

#include <utility>

#include "DizeZizaVod/Serialization/Archive.h"
#include "VSTFramework/Source/PluginCore.h"
#include "VSTFramework/Source/QRBPluginMetaClass.h"

namespace {
// Building a std::string from a null pointer is undefined, so a null text becomes an empty one.
std::string Text(const char* text) { return text ? text : ""; }
} // namespace

// Copies everything, so the object does not depend on the core or its meta class afterwards.
QRBPluginSettingsMetaData::QRBPluginSettingsMetaData(PluginCore& core) {
    QRBPluginMetaClass* metaClass = core.GetPluginMetaClass();
    mSignature = Text(metaClass->GetSignature());
    mName = Text(metaClass->GetName());
    mVersion = Text(metaClass->GetVersion());
    mCopyright = Text(metaClass->GetCopyright());
    mManufacturer = Text(metaClass->GetManufacturer());
    mInputs = core.GetChannelConfiguration().inputs;
    mOutputs = core.GetChannelConfiguration().outputs;
}

QRBPluginSettingsMetaData::QRBPluginSettingsMetaData(std::string signature, std::string name, std::string version,
                                                     std::string copyright, std::string manufacturer,
                                                     std::int32_t inputs, std::int32_t outputs)
    : mSignature(std::move(signature)), mName(std::move(name)), mVersion(std::move(version)),
      mCopyright(std::move(copyright)), mManufacturer(std::move(manufacturer)), mInputs(inputs), mOutputs(outputs) {}

// Renaming an attribute here makes texts already stored under the old name unreadable to Load.
void QRBPluginSettingsMetaData::Save(Serialization::Archive& archive) {
    archive.WriteString("signature", mSignature);
    archive.WriteString("name", mName);
    archive.WriteString("version", mVersion);
    archive.WriteString("copyright", mCopyright);
    archive.WriteString("manufacturer", mManufacturer);
    archive.WriteInt("IOConfig.inputs", mInputs);
    archive.WriteInt("IOConfig.outputs", mOutputs);
}

// Fields are replaced one by one, so if a read throws, the earlier ones already hold new values.
void QRBPluginSettingsMetaData::Load(Serialization::Archive& archive) {
    mSignature = archive.ReadString("signature");
    mName = archive.ReadString("name");
    mVersion = archive.ReadString("version");
    mCopyright = archive.ReadString("copyright");
    mManufacturer = archive.ReadString("manufacturer");
    mInputs = archive.ReadInt("IOConfig.inputs");
    mOutputs = archive.ReadInt("IOConfig.outputs");
}
