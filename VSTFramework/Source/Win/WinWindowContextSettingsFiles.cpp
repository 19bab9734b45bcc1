// The settings-file open and save dialogs, whole-file reads and writes, and the last directory
// used, kept in the registry under the product's signature.
#include <cstring>
#include <new>
#include <optional>

#include "VSTFramework/Source/MetaClassHolder.h"
#include "VSTFramework/Source/PluginUIRoot.h"
#include "VSTFramework/Source/Win/RegistryString.h"
#include "VSTFramework/Source/Win/WinWindowContext.h"

namespace {

// Counts characters including the closing zero. Both dialogs size their file buffer by it and
// Dialog passes it on as nMaxFile, so these must stay equal.
constexpr DWORD kPathBufferSize = 1024;
constexpr DWORD kOpenFlags = OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST;
constexpr DWORD kSaveFlags = OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST | OFN_CREATEPROMPT | OFN_NOREADONLYRETURN;

constexpr const char* kLoadTitle = "Unable to load settings";
constexpr const char* kLoadText =
    "There was an error reading from the file and the settings\t\t\t\t\t\t\tcould not be loaded.";
constexpr const char* kSaveTitle = "Unable to save settings";
constexpr const char* kCannotCreate = "The selected file could not be opened or created.";
constexpr const char* kNotSaved = "The settings were not successfully saved.";
constexpr const char* kNoDialog = "The file dialog could not be opened (on Linux it needs zenity or kdialog).";

// A dialog that answered no file failed when the system says why; cancelled otherwise.
bool DialogFailed() { return CommDlgExtendedError() != 0; }

// Names the registry value under which both dialogs remember their directory, so open and save
// share one memory. A missing meta class or signature gives an empty text, since a std::string
// must not be built from null.
std::string Signature(const MetaClassHolder& metaClass) {
    QRBPluginMetaClass* meta = metaClass.GetMetaClass();
    const char* signature = meta ? meta->GetSignature() : nullptr;
    return signature ? signature : "";
}

// "<description> (<ext>)", "*<ext>", then all files; each text zero-terminated, an empty one last.
std::string Filter(const char* description, const std::string& extension) {
    // With ".abc" as extension and "Settings Files" as description this builds "Settings Files
    // (.abc)" and the pattern "*.abc"; the dot must come from the caller. The zeros are appended
    // as single characters because a zero inside a C string literal would end the text there.
    std::string filter = std::string(description) + " (" + extension + ")";
    filter += '\0';
    filter += "*" + extension;
    filter += '\0';
    filter += "All Files (*.*)";
    filter += '\0';
    filter += "*.*";
    filter += '\0';
    return filter; // c_str() adds the closing empty text
}

// The structure only points at filter, file and initialDirectory. The caller keeps all three in
// named variables until the dialog has returned; a temporary passed here would leave a dangling
// pointer.
OPENFILENAME Dialog(HWND owner, const std::string& filter, char* file, const std::string& initialDirectory,
                    DWORD flags) {
    OPENFILENAME dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = owner;
    dialog.lpstrFilter = filter.c_str();
    dialog.nFilterIndex = 1;
    dialog.lpstrFile = file;
    dialog.nMaxFile = kPathBufferSize;
    dialog.lpstrInitialDir = initialDirectory.c_str();
    dialog.Flags = flags;
    return dialog;
}

// The whole file with a zero byte after it, or null.
char* ReadWholeFile(const char* path, std::size_t& length) {
    HANDLE file =
        CreateFile(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return nullptr;
    // Closes the handle on every return below and also when the buffer allocation throws.
    struct Close {
        HANDLE file;
        ~Close() { CloseHandle(file); }
    } close{file};
    DWORD high = 0;
    const DWORD size = GetFileSize(file, &high);
    // 0xFFFFFFFF can be the genuine low half of a size, so only the last error tells failure. The
    // high half must be zero: a file of 4 GiB plus 10 bytes reports a size of 10 and would
    // otherwise pass the limit.
    if ((size == INVALID_FILE_SIZE && GetLastError() != ERROR_SUCCESS) || high != 0 ||
        size > WinWindowContext::kMaxSettingsFileSize)
        return nullptr;
    char* buffer = new char[std::size_t(size) + 1];
    DWORD read = 0;
    if (!ReadFile(file, buffer, size, &read, nullptr) || read != size) {
        delete[] buffer;
        return nullptr;
    }
    buffer[size] = '\0';
    length = size;
    return buffer;
}

} // namespace

std::string WinWindowContext::InitialDirectory(const std::string& valueName) const {
    if (std::optional<std::string> stored = RegistryReadString(mRecentDirectoriesKey, valueName);
        stored && !stored->empty())
        return *stored;
    char current[kPathBufferSize] = {};
    const DWORD n = GetCurrentDirectory(kPathBufferSize, current);
    // When the buffer is too small the call returns the size it needs, not a length written, so n
    // at or above the buffer size yields no directory.
    return n > 0 && n < kPathBufferSize ? std::string(current, n) : std::string();
}

void WinWindowContext::RememberDirectory(const std::string& valueName, const std::string& path) const {
    // Dialogs of this system may answer with either separator.
    const std::size_t separator = path.find_last_of("\\/");
    if (separator == std::string::npos)
        return;
    // "/home/a.abc" is remembered as "/home". For "/a.abc" the separator is at 0 and is kept, as
    // the root would otherwise become an empty text.
    const std::string directory = path.substr(0, separator == 0 ? 1 : separator);
    RegistryWriteString(mRecentDirectoriesKey, valueName, directory); // a failure only loses the memory
}

void WinWindowContext::EndSettingsFileDialogs() {
#if !defined(_WIN32)
    if (mWindow)
        Win32EndModalDialogs(mWindow);
#endif
}

void WinWindowContext::ReportFileError(const char* title, const char* text) const noexcept {
    PluginUIRoot::ReportError(mRoot ? mRoot->GetCore() : nullptr, title, text, 0, 2);
}

char* WinWindowContext::OpenSettingsFile(const std::string& extension, std::size_t& length) {
    length = 0;
    MetaClassHolder metaClass;
    const std::string valueName = Signature(metaClass);
    const std::string filter = Filter("QRB Settings Files", extension);
    const std::string initialDirectory = InitialDirectory(valueName);
    char file[kPathBufferSize] = {};
    OPENFILENAME dialog = Dialog(mWindow, filter, file, initialDirectory, kOpenFlags);
    // The dialog needs the mouse.
    if (mWindow && GetCapture() == mWindow)
        ReleaseCapture();
    // The dialog returns false for a cancel as well as for a failure. DialogFailed has to ask
    // right away, before another dialog call replaces the error.
    if (!GetOpenFileName(&dialog)) {
        if (DialogFailed())
            ReportFileError(kLoadTitle, kNoDialog);
        InvalidateRect(mBounds);
        return nullptr;
    }
    RememberDirectory(valueName, file);
    std::size_t size = 0;
    char* buffer = ReadWholeFile(file, size);
    if (!buffer) {
        ReportFileError(kLoadTitle, kLoadText);
        return nullptr;
    }
    length = size;
    InvalidateRect(mBounds);
    return buffer;
}

void WinWindowContext::SaveSettingsFile(const char* data, std::size_t length, const std::string& defaultName,
                                        const std::string& extension) {
    MetaClassHolder metaClass;
    const std::string valueName = Signature(metaClass);
    const std::string filter = Filter("Settings Files", extension);
    const std::string initialDirectory = InitialDirectory(valueName);
    char file[kPathBufferSize] = {};
    // Copies at most 1023 characters into a zero-filled buffer, so a longer name is cut but stays
    // terminated.
    std::strncpy(file, defaultName.c_str(), kPathBufferSize - 1);
    // The dialog appends the extension with its own dot.
    const std::string defaultExtension = !extension.empty() && extension[0] == '.' ? extension.substr(1) : extension;
    OPENFILENAME dialog = Dialog(mWindow, filter, file, initialDirectory, kSaveFlags);
    dialog.lpstrDefExt = defaultExtension.c_str();
    if (mWindow && GetCapture() == mWindow)
        ReleaseCapture();
    if (!GetSaveFileName(&dialog)) {
        if (DialogFailed())
            ReportFileError(kSaveTitle, kNoDialog);
        return;
    }
    RememberDirectory(valueName, file);
    // Written beside the file and put in its place only when whole: a failed write (a full disk)
    // leaves the file that was there.
    const std::string temporary = std::string(file) + ".saving";
    HANDLE handle =
        CreateFile(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        ReportFileError(kSaveTitle, kCannotCreate);
        return;
    }
    DWORD written = 0;
    // WriteFile takes a 32-bit count. A length of 0x10000000A would be cast to 10, so such data is
    // refused before anything is written.
    const bool fits = length <= 0xFFFFFFFFu;
    // The flush comes before the move so that the data reaches the disk before the old file is
    // replaced.
    bool ok = fits && WriteFile(handle, data, static_cast<DWORD>(length), &written, nullptr) && written == length &&
              FlushFileBuffers(handle);
    // CloseHandle stands first in the expression so that it runs even after a failed write. The
    // handle was opened without sharing, so it must be closed before the file can be moved or
    // deleted.
    ok = CloseHandle(handle) != FALSE && ok;
    ok = ok && MoveFileEx(temporary.c_str(), file, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
    if (!ok) {
        DeleteFile(temporary.c_str());
        ReportFileError(kSaveTitle, kNotSaved);
    }
}
