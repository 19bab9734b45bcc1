#pragma once
// One kind of instance the host can make of a plug-in: its ids, names, options, channel
// formats, processing code and the creator of its process objects.
#include <cstdint>
#include <string>
#include <vector>

#include "Platform/PlugInLibrary/PlugInTypes.h"

class CEffectProcess;

typedef CEffectProcess* (*ProcessCreatorProc)();

class CEffectType {
public:
    CEffectType(OSType typeId, OSType productId, std::int32_t category);
    virtual ~CEffectType();
    CEffectType(const CEffectType&) = default;
    CEffectType& operator=(const CEffectType&) = default;

    void DefineTypeNames(const char* names);
    // Written into the header of the type's chunks.
    void DefineSettingsVersion(std::int32_t version);
    void AddOption(std::int32_t option);
    // Channel triple: input, output and side-chain stem formats (PlugInLib::kStemMono, kStemStereo).
    void DefineStemFormats(std::int32_t input, std::int32_t output, std::int32_t sideChain);
    void DefineProcessCode(OSType code);
    void AddText(const char* text);
    void SetProcessCreator(ProcessCreatorProc creator);
    // Takes everything but the ids and the category from another type.
    void CopySettingsFrom(const CEffectType& other);

    virtual bool IsAudioSuite() const = 0;
    virtual std::int32_t GetProcessType() const = 0;

    OSType GetTypeId() const { return mTypeId; }
    OSType GetProductId() const { return mProductId; }
    std::int32_t GetCategory() const { return mCategory; }
    const std::string& GetTypeNames() const { return mNames; }
    std::int32_t GetSettingsVersion() const { return mSettingsVersion; }
    const std::vector<std::int32_t>& GetOptions() const { return mOptions; }
    bool HasOption(std::int32_t option) const;
    std::int32_t GetInputFormat() const { return mInputFormat; }
    std::int32_t GetOutputFormat() const { return mOutputFormat; }
    std::int32_t GetSideChainFormat() const { return mSideChainFormat; }
    std::int32_t GetNumInputs() const { return mInputFormat == PlugInLib::kStemStereo ? 2 : 1; }
    std::int32_t GetNumOutputs() const { return mOutputFormat == PlugInLib::kStemStereo ? 2 : 1; }
    OSType GetProcessCode() const { return mProcessCode; }
    const std::vector<std::string>& GetTexts() const { return mTexts; }
    ProcessCreatorProc GetProcessCreator() const { return mCreator; }

private:
    OSType mTypeId;
    OSType mProductId;
    std::int32_t mCategory;
    std::string mNames;
    std::int32_t mSettingsVersion = 0;
    std::vector<std::int32_t> mOptions;
    std::int32_t mInputFormat = PlugInLib::kStemMono;
    std::int32_t mOutputFormat = PlugInLib::kStemMono;
    std::int32_t mSideChainFormat = PlugInLib::kStemMono;
    OSType mProcessCode = 0;
    std::vector<std::string> mTexts;
    ProcessCreatorProc mCreator = nullptr;
};
