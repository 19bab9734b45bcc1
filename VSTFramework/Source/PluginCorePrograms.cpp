// Programs, host chunks and settings text.
#include "VSTFramework/Source/PluginCore.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <new>
#include <sstream>
#include <string_view>

#include "DizeZizaVod/Serialization/XMLArchive.h"
#include "VSTFramework/Source/QRBPluginMetaClass.h"
#include "VSTFramework/Source/QRBPluginSettingsMetaData.h"
#include "VSTFramework/Source/SettingsTextFormat.h"
#include "VSTFramework/Source/PluginUIRoot.h"

namespace {

constexpr const char* kUnableToLoad = "Unable to load settings.";
constexpr const char* kCorrupted = "These are not valid settings or the settings have been corrupted.  ";
constexpr const char* kNoHeader =
    "These are not valid settings or the settings have been corrupted.  (Unable to find the header.)";
constexpr const char* kCarriageReturns =
    "These are not valid settings or the settings have been corrupted.  (Contains illegal carriage returns.)";
constexpr const char* kNoMemoryToLoad = "There is insufficient memory available. Cannot load the settings.";
constexpr const char* kNoMemoryToSave = "There is insufficient memory available to save settings.";
constexpr const char* kNoMemory = "There is insufficient memory available.";
constexpr const char* kUnableToSave = "Unable to save settings.";
constexpr const char* kUnknownSaveError = "An unknown error occurred.";

// The maker's name must stand this early in a chunk of ours.
constexpr std::size_t kMakerNameWindow = 500;
// Zero bytes after the text of every chunk handed out.
constexpr std::size_t kChunkPadding = 16;

constexpr int kSeverityError = 2;

// An empty text is passed on as null, so "" and no text come to the same; LoadSettingsXML relies
// on this for failures it has no words for.
void Report(PluginCore& core, const char* title, const char* text, int severity = kSeverityError) {
    PluginUIRoot::ReportError(&core, title, text && *text ? text : nullptr, 0, severity);
}

// The lines of a text, read in place; "\n" ends each, and a last line without one counts too.
class LineReader {
public:
    explicit LineReader(std::string_view text) : mRest(text) {}
    bool Next(std::string_view& line) {
        if (mRest.empty())
            return false;
        const std::size_t end = mRest.find('\n');
        line = mRest.substr(0, end);
        mRest.remove_prefix(end == std::string_view::npos ? mRest.size() : end + 1);
        return true;
    }
    // Where the next line starts (the text's end once all are read).
    const char* Position() const { return mRest.data(); }

private:
    std::string_view mRest;
};

} // namespace

using SettingsLock = std::lock_guard<std::recursive_mutex>;

void PluginCore::SetProgramName(const char* name) {
    SettingsLock lock(mSettingsLock);
    if (mCurrentProgram >= 0 && static_cast<std::size_t>(mCurrentProgram) < mProgramNames.size())
        mProgramNames[static_cast<std::size_t>(mCurrentProgram)] = name ? name : "";
}

std::string PluginCore::GetProgramName(int index) {
    SettingsLock lock(mSettingsLock);
    if (index < 0 || static_cast<std::size_t>(index) >= mProgramNames.size())
        return {};
    return mProgramNames[static_cast<std::size_t>(index)];
}

std::string PluginCore::GetCurrentProgramName() {
    SettingsLock lock(mSettingsLock);
    return GetProgramName(mCurrentProgram);
}

int PluginCore::GetCurrentProgram() {
    SettingsLock lock(mSettingsLock);
    return mCurrentProgram;
}

int PluginCore::GetCurrentProgramIndex() { return GetCurrentProgram(); }

void PluginCore::SetCurrentProgram(int index) {
    SettingsLock lock(mSettingsLock);
    if (index == mCurrentProgram || index < 0 || static_cast<std::size_t>(index) >= mProgramTexts.size())
        return;
    try {
        if (mMetaClass->ProgramsKeepSettings() && mCurrentProgram >= 0 &&
            static_cast<std::size_t>(mCurrentProgram) < mProgramTexts.size())
            CaptureSettingsText(mProgramTexts[static_cast<std::size_t>(mCurrentProgram)]);
        mCurrentProgram = index;
        std::string& text = mProgramTexts[static_cast<std::size_t>(index)];
        if (text.empty())
            text = mDefaultSettingsText;
        if (!text.empty())
            ApplySettingsText(std::string(text));
    } catch (const std::bad_alloc&) {
        Report(*this, kNoMemory, nullptr);
    } catch (...) {
        // The program change goes as far as it got.
    }
}

int PluginCore::GetChunk(void** data, bool isProgram) {
    SettingsLock lock(mSettingsLock);
    delete[] mPreviousChunkBuffer;
    mPreviousChunkBuffer = mChunkBuffer;
    mChunkBuffer = nullptr;
    if (data)
        *data = nullptr;
    try {
        const std::size_t current = static_cast<std::size_t>(mCurrentProgram);
        const bool keep = mMetaClass->ProgramsKeepSettings() && current < mProgramTexts.size();
        std::string temporary;
        std::string& target = keep ? mProgramTexts[current] : temporary;
        CaptureSettingsText(target);
        const std::string block = isProgram ? target : MakeBankText();
        if (block.size() > static_cast<std::size_t>(INT_MAX) - kChunkPadding)
            throw std::bad_alloc();
        char* buffer = new char[block.size() + kChunkPadding];
        std::memcpy(buffer, block.data(), block.size());
        std::memset(buffer + block.size(), 0, kChunkPadding);
        mChunkBuffer = buffer;
        if (data)
            *data = buffer;
        return static_cast<int>(block.size() + kChunkPadding);
    } catch (const std::bad_alloc&) {
        Report(*this, kNoMemoryToSave, nullptr);
    } catch (...) {
        Report(*this, kUnableToSave, kUnknownSaveError);
    }
    return 0;
}

std::string PluginCore::MakeBankText() {
    std::string bank = MakeBankHeader() + "\n";
    for (std::size_t i = 0; i < mProgramTexts.size(); ++i) {
        bank += SettingsTextFormat::ProgramLine(static_cast<int>(i), mProgramNames[i]) + "\n";
        // A zero byte left inside one program would end the whole bank there when SetChunk reads
        // it, losing the programs after it.
        const std::string body = SettingsTextFormat::UpToFirstZero(mProgramTexts[i]);
        bank += body;
        // The end tag stands on a line of its own, or reading would take it for program text.
        if (!body.empty() && body.back() != '\n')
            bank += "\n";
        bank += SettingsTextFormat::kProgramEnd;
        bank += "\n";
    }
    return bank;
}

void PluginCore::SetChunk(const char* data, int size, bool isProgram) {
    if (!data || size <= 0)
        return;
    SettingsLock lock(mSettingsLock);
    try {
        const std::string_view bytes(data, static_cast<std::size_t>(size));
        if (bytes.size() > SettingsTextFormat::kMaxTextSize) {
            ReportSettingsErrorOnce(kUnableToLoad, kCorrupted, kSeverityError);
            return;
        }
        if (bytes.substr(0, kMakerNameWindow).find(SettingsTextFormat::kMakerName) == std::string_view::npos) {
            ReportSettingsErrorOnce(kUnableToLoad, kCorrupted, kSeverityError);
            return;
        }
        if (bytes.find('\r') != std::string_view::npos) {
            ReportSettingsErrorOnce(kUnableToLoad, kCarriageReturns, kSeverityError);
            return;
        }
        // The text ends at its first zero byte, and never reaches beyond the size given.
        const std::string_view text = SettingsTextFormat::BeforeFirstZero(bytes);
        const std::size_t current = static_cast<std::size_t>(mCurrentProgram);
        const bool keep = mMetaClass->ProgramsKeepSettings() && current < mProgramTexts.size();
        if (isProgram) {
            // No text before the first zero byte: nothing to load, and the program keeps its own.
            if (text.empty())
                return;
            if (!keep) {
                ApplySettingsText(std::string(text));
                return;
            }
            std::string previous(text);
            mProgramTexts[current].swap(previous);
            mSettingsLoadFailed = false;
            try {
                ApplySettingsText(mProgramTexts[current]);
            } catch (...) {
                mProgramTexts[current].swap(previous);
                throw;
            }
            // Settings that could not be loaded leave the program as it was.
            if (mSettingsLoadFailed)
                mProgramTexts[current].swap(previous);
            return;
        }
        LoadBankText(text);
        if (keep && !mProgramTexts[current].empty())
            ApplySettingsText(mProgramTexts[current]);
    } catch (const std::bad_alloc&) {
        ReportSettingsErrorOnce(kNoMemoryToLoad, "", kSeverityError);
    } catch (...) {
        // A bank without its header has been reported where it was found.
    }
}

void PluginCore::SaveSettingsXML(std::ostream& out) {
    SettingsLock lock(mSettingsLock);
    Serialization::XMLArchive archive(out, SettingsTextFormat::kSettingsRootType, true);
    archive.BeginWrite();
    try {
        QRBPluginSettingsMetaData metaData(*this);
        metaData.WriteObject(archive, QRBPluginSettingsMetaData::kObjectName);
        SaveSettings(archive);
    } catch (...) {
        archive.EndWrite();
        throw;
    }
    archive.EndWrite();
}

void PluginCore::ReadSettingsText(const std::string& text) {
    // Read with its terminating zero, as the archive writes it: the string's own one when the
    // text holds none before it.
    const std::string_view settings = SettingsTextFormat::BeforeFirstZero(text);
    std::string copy;
    if (settings.size() < text.size())
        copy.assign(settings);
    const char* start = settings.size() < text.size() ? copy.c_str() : text.c_str();
    Serialization::XMLArchive archive(start, settings.size() + 1);
    archive.BeginRead();
    QRBPluginSettingsMetaData metaData;
    metaData.ReadObject(archive, QRBPluginSettingsMetaData::kObjectName);
    LoadSettings(archive, metaData);
}

void PluginCore::RestoreSettings(bool haveBefore, const std::string& before) {
    if (!haveBefore)
        return;
    try {
        ReadSettingsText(before);
    } catch (...) {
        // The state stays as far as the failed text got.
    }
}

void PluginCore::LoadSettingsXML(const std::string& text) {
    // A text that fails part way through must not leave the instance half in its old and half
    // in the new state: the state before is kept and given back.
    SettingsLock lock(mSettingsLock);
    std::string before;
    bool haveBefore = false;
    try {
        CaptureSettingsText(before);
        haveBefore = true;
    } catch (const std::bad_alloc&) {
        throw;
    } catch (...) {
    }
    const char* failure = nullptr;
    try {
        ReadSettingsText(text);
        mSettingsLoadFailed = false;
        return;
    } catch (const std::bad_alloc&) {
        mSettingsLoadFailed = true;
        RestoreSettings(haveBefore, before);
        throw;
    } catch (const Oru::Exception&) {
        // Anything the archive reader finds wrong: damaged text, missing or mistyped values.
        failure = kCorrupted;
    } catch (...) {
        failure = "";
    }
    mSettingsLoadFailed = true;
    RestoreSettings(haveBefore, before);
    Report(*this, kUnableToLoad, failure);
}

void PluginCore::CaptureSettingsText(std::string& out) {
    std::ostringstream stream;
    SaveSettingsXML(stream);
    stream << "\n";
    // Assigned only once everything is written, so a failed capture leaves the caller's text,
    // often a program slot, as it was.
    out = stream.str();
}

void PluginCore::ApplySettingsText(const std::string& text) {
    SettingsLock lock(mSettingsLock);
    InternalChangeGuard guard(*this);
    LoadSettingsXML(text);
    // The editor follows the loaded settings; host values it has not shown yet are older.
    if (!mSettingsLoadFailed)
        DropPendingHostValues();
}

void PluginCore::LoadProgramsText(const char* bankText) {
    if (!bankText || !*bankText)
        return;
    LoadBankText(bankText);
}

void PluginCore::LoadBankText(std::string_view bank) {
    if (bank.empty())
        return;
    SettingsLock lock(mSettingsLock);
    const std::string signature = mMetaClass->GetSignature() ? mMetaClass->GetSignature() : "";
    LineReader lines(bank);
    std::string_view line;
    bool header = false;
    while (!header && lines.Next(line))
        header = SettingsTextFormat::IsBankHeader(line, signature);
    if (!header) {
        Report(*this, kUnableToLoad, kNoHeader);
        throw InvalidSettingsData();
    }
    while (lines.Next(line)) {
        if (!SettingsTextFormat::OpensProgram(line))
            continue;
        const std::size_t number = static_cast<std::size_t>(SettingsTextFormat::ProgramNumber(line));
        // A program this instance does not have is passed over; its lines are read as any others.
        if (number >= mProgramTexts.size())
            continue;
        mProgramNames[number] = SettingsTextFormat::AttributeValue(line, "name");
        // The program's lines stand together in the bank: taken whole, each with its line end.
        const char* start = lines.Position();
        const char* end = start;
        bool closed = false;
        while (!closed && lines.Next(line)) {
            closed = SettingsTextFormat::ClosesProgram(line);
            end = closed ? line.data() : lines.Position();
        }
        std::string& text = mProgramTexts[number];
        text.assign(start, static_cast<std::size_t>(end - start));
        if (!text.empty() && text.back() != '\n')
            text += '\n';
    }
    if (!mProgramTexts.empty() && !mProgramTexts[0].empty())
        mDefaultSettingsText = mProgramTexts[0];
}

std::string PluginCore::MakeBankHeader() {
    return SettingsTextFormat::BankHeader(mMetaClass->GetSignature() ? mMetaClass->GetSignature() : "");
}

void PluginCore::ReportSettingsErrorOnce(const char* title, const char* text, int severity) {
    SettingsLock lock(mSettingsLock);
    if (!mSettingsErrorReported)
        Report(*this, title, text, severity);
    mSettingsErrorReported = true;
}
