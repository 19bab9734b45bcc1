// Programs, host chunks and settings text. The store and its simple accessors stand; the
// archive-based operations answer as an instance without settings until they are written.
#include "VSTFramework/Source/PluginCore.h"

#include <ostream>

#include "VSTFramework/Source/QRBPluginMetaClass.h"

namespace {
const std::string kNoName;
}

void PluginCore::SetProgramName(const char* name) {
    if (mCurrentProgram >= 0 && static_cast<std::size_t>(mCurrentProgram) < mProgramNames.size())
        mProgramNames[static_cast<std::size_t>(mCurrentProgram)] = name ? name : "";
}

const std::string& PluginCore::GetProgramName(int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= mProgramNames.size())
        return kNoName;
    return mProgramNames[static_cast<std::size_t>(index)];
}

const std::string& PluginCore::GetCurrentProgramName() { return GetProgramName(mCurrentProgram); }

int PluginCore::GetCurrentProgram() { return mCurrentProgram; }

int PluginCore::GetCurrentProgramIndex() { return mCurrentProgram; }

void PluginCore::SetCurrentProgram(int index) {
    if (index == mCurrentProgram || index < 0 || static_cast<std::size_t>(index) >= mProgramNames.size())
        return;
    mCurrentProgram = index;
}

int PluginCore::GetChunk(void** data, bool) {
    delete[] mChunkBuffer;
    mChunkBuffer = nullptr;
    if (data)
        *data = nullptr;
    return 0;
}

void PluginCore::SetChunk(const char*, int, bool) {}

void PluginCore::SaveSettingsXML(std::ostream&) {}

void PluginCore::LoadSettingsXML(const std::string&) {}

void PluginCore::CaptureSettingsText(std::string& out) { out.clear(); }

void PluginCore::ApplySettingsText(const std::string& text) {
    InternalChangeGuard guard(*this);
    LoadSettingsXML(text);
}

void PluginCore::LoadProgramsText(const char*) {}

std::string PluginCore::MakeBankHeader() {
    return std::string("<!-- Quorbalix Audio Systems ") + mMetaClass->GetSignature() + " Program Settings -->";
}

void PluginCore::ReportSettingsErrorOnce(const char*, const char*, int) { mSettingsErrorReported = true; }
