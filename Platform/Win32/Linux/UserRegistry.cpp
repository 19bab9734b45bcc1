// The registry subset over one small file, rewritten whole and atomically.
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "Platform/Win32/Linux/TestingUser.h"
#include "Platform/Win32/Linux/Win32Kernel.h"
#include "Platform/Win32/Linux/Win32Registry.h"

namespace {

// The first line of the file must equal this exactly, else Load gives an empty store.
const char kMagic[] = "THRUMVANE-REGISTRY 1";

// Raw bytes as they were set; the string's length is the value's size, so zero bytes inside are
// kept.
struct Value {
    DWORD type;
    std::string data;
};

// The whole registry in memory, loaded anew for a call and dropped after it. The names map is
// shared by all keys, so a value name has one spelling throughout: the one set last.
struct Store {
    std::set<std::string> keys;                                 // lower-case paths
    std::map<std::string, std::map<std::string, Value>> values; // key -> lower-case name -> value
    std::map<std::string, std::string> names;                   // lower-case name -> name as given
};

// Guards the three variables below and is held over a whole load, change and save. It is not
// recursive, so the helpers in this namespace rely on the caller's lock and must not take it.
std::mutex gLock;
std::string gFileOverride;
// Handle number to lower-case path. Opening a key twice gives two handles, each closed by itself.
std::map<std::uintptr_t, std::string> gOpenKeys;
std::uintptr_t gNextKey = 0x1000;

// The override wins, then an absolute XDG_CONFIG_HOME, then HOME. With none of them the path is
// empty: Load then yields an empty store and Save fails.
std::string FilePath() {
    if (!gFileOverride.empty())
        return gFileOverride;
    std::string base;
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg == '/')
        base = xdg;
    else if (const char* home = std::getenv("HOME"); home && *home)
        base = std::string(home) + "/.config";
    else
        return std::string();
    return base + "/thrumvane/registry";
}

// Two digits a byte, so "Ab" becomes "4162". Spaces and line breaks in names or data thus cannot
// split a field, and "-" stands for an empty string, which would otherwise leave no field to read.
std::string Hex(const std::string& bytes) {
    static const char kDigits[] = "0123456789abcdef";
    std::string out;
    for (unsigned char c : bytes) {
        out += kDigits[c >> 4];
        out += kDigits[c & 15];
    }
    return out.empty() ? "-" : out;
}

// Turns Hex's output back into bytes: "41" gives 4 * 16 + 1 = 65, the letter A. On failure out may
// hold the bytes decoded so far, so callers must drop it.
bool Unhex(const std::string& hex, std::string& out) {
    const std::string text = hex; // out may be hex itself
    out.clear();
    if (text == "-")
        return true;
    if (text.size() % 2)
        return false;
    for (std::size_t i = 0; i < text.size(); i += 2) {
        auto nibble = [](char c) { return std::isdigit(static_cast<unsigned char>(c)) ? c - '0' : c - 'a' + 10; };
        char a = text[i], b = text[i + 1];
        if (!std::isxdigit(static_cast<unsigned char>(a)) || !std::isxdigit(static_cast<unsigned char>(b)))
            return false;
        out += static_cast<char>(nibble(a) * 16 + nibble(b));
    }
    return true;
}

std::string Lower(std::string s) {
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// A file that is not whole (no closing line with the right count) reads as empty.
Store Load() {
    // Stays empty throughout and is returned for a missing or damaged file.
    Store store;
    std::ifstream file(FilePath(), std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (text.empty() || text.back() != '\n')
        return store;
    std::istringstream in(text);
    std::string line;
    if (!std::getline(in, line) || line != kMagic)
        return store;
    // Filled apart from the empty store, so that an error halfway down does not hand out half a
    // registry.
    Store read;
    std::size_t lines = 0;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string tag;
        fields >> tag;
        if (tag == "END") {
            // The closing line does not count itself: one K line and two V lines need "END 3".
            std::size_t count = 0;
            fields >> count;
            return count == lines ? read : store;
        }
        ++lines;
        std::string key, name, data;
        DWORD type = 0;
        if (tag == "K" && fields >> key && Unhex(key, key)) {
            read.keys.insert(key);
        } else if (tag == "V" && fields >> key >> name >> type >> data && Unhex(key, key) && Unhex(name, name) &&
                   Unhex(data, data)) {
            // A value implies its key, even without a K line of its own.
            read.keys.insert(key);
            read.values[key][Lower(name)] = Value{type, data};
            read.names[Lower(name)] = name;
        } else {
            return store;
        }
    }
    return store;
}

// Creates the folders above the file. Each slash after the first character ends one folder, so
// "/a/b/registry" makes "/a" and "/a/b" but not the last part. A folder that exists already is no
// error.
bool MakeDirectories(const std::string& path) {
    for (std::size_t i = 1; i < path.size(); ++i)
        if (path[i] == '/') {
            std::string part = path.substr(0, i);
            if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST)
                return false;
        }
    return true;
}

// Writes the whole store to a temporary file beside the target, syncs it and renames it over the
// old one. A reader sees the old file or the new one, and a failure before the rename leaves the
// old one as it was.
bool Save(const Store& store) {
    std::string path = FilePath();
    if (path.empty() || !MakeDirectories(path))
        return false;
    std::ostringstream out;
    out << kMagic << "\n";
    std::size_t lines = 0;
    for (const std::string& key : store.keys) {
        out << "K " << Hex(key) << "\n";
        ++lines;
        // The walk goes by keys, so values whose key is not in the set would be lost; whoever adds
        // a value must add its key too.
        auto values = store.values.find(key);
        if (values == store.values.end())
            continue;
        for (const auto& [lowerName, value] : values->second) {
            auto shown = store.names.find(lowerName);
            out << "V " << Hex(key) << " " << Hex(shown != store.names.end() ? shown->second : lowerName) << " "
                << value.type << " " << Hex(value.data) << "\n";
            ++lines;
        }
    }
    out << "END " << lines << "\n";
    std::string text = out.str();
    std::string temporary = path + ".tmp." + std::to_string(getpid());
    std::FILE* f = std::fopen(temporary.c_str(), "wb");
    if (!f)
        return false;
    bool ok =
        std::fwrite(text.data(), 1, text.size(), f) == text.size() && std::fflush(f) == 0 && fsync(fileno(f)) == 0;
    // fclose stands first so that the file is closed even when an earlier step failed.
    ok = std::fclose(f) == 0 && ok;
    if (!ok || std::rename(temporary.c_str(), path.c_str()) != 0) {
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}

// "HKLM\a\b" from a key and a sub-key, separators collapsed, lower case.
bool PathOf(HKEY key, LPCSTR subKey, std::string& path) {
    std::string base;
    if (key == HKEY_LOCAL_MACHINE)
        base = "hklm";
    else if (key == HKEY_CURRENT_USER)
        base = "hkcu";
    else if (key == HKEY_CLASSES_ROOT)
        base = "hkcr";
    else {
        auto it = gOpenKeys.find(reinterpret_cast<std::uintptr_t>(key));
        if (it == gOpenKeys.end())
            return false;
        base = it->second;
    }
    path = base;
    std::string part;
    std::string sub = subKey ? subKey : "";
    // The extra step at i == sub.size() adds the last part, which no separator follows. Empty
    // parts are dropped, so "A\\\\B\\" under HKEY_LOCAL_MACHINE gives "hklm\\a\\b" and an empty
    // sub-key gives the base itself.
    for (std::size_t i = 0; i <= sub.size(); ++i) {
        if (i == sub.size() || sub[i] == '\\') {
            if (!part.empty())
                path += "\\" + Lower(part);
            part.clear();
        } else {
            part += sub[i];
        }
    }
    return true;
}

// Numbers only move forward, so a closed handle does not come to name a key opened later.
HKEY NewHandle(const std::string& path) {
    std::uintptr_t h = gNextKey;
    gNextKey += 0x10;
    gOpenKeys[h] = path;
    return reinterpret_cast<HKEY>(h);
}

} // namespace

LSTATUS WINAPI RegOpenKeyExA(HKEY key, LPCSTR subKey, DWORD, REGSAM, HKEY* result) {
    std::lock_guard<std::mutex> lock(gLock);
    std::string path;
    if (!result || !PathOf(key, subKey, path))
        return ERROR_INVALID_HANDLE;
    Store store = Load();
    // A path without a separator is a predefined root, which opens even when the file has no entry
    // for it.
    bool root = path.find('\\') == std::string::npos;
    if (!root && !store.keys.count(path))
        return ERROR_FILE_NOT_FOUND;
    *result = NewHandle(path);
    return ERROR_SUCCESS;
}

LSTATUS WINAPI RegCreateKeyExA(HKEY key, LPCSTR subKey, DWORD, LPSTR, DWORD, REGSAM, void*, HKEY* result,
                               LPDWORD disposition) {
    std::lock_guard<std::mutex> lock(gLock);
    std::string path;
    if (!result || !PathOf(key, subKey, path))
        return ERROR_INVALID_HANDLE;
    Store store = Load();
    bool existed = store.keys.count(path) > 0;
    // Root names have four letters, so the separator at index 4 ends the root and is skipped. For
    // "hklm\\a\\b" the one at index 6 adds "hklm\\a", then the full path follows.
    if (!existed) {
        // Every key on the way exists too.
        for (std::size_t i = path.find('\\'); i != std::string::npos; i = path.find('\\', i + 1))
            if (i > 4)
                store.keys.insert(path.substr(0, i));
        store.keys.insert(path);
        if (!Save(store))
            return ERROR_ACCESS_DENIED;
    }
    if (disposition)
        *disposition = existed ? REG_OPENED_EXISTING_KEY : REG_CREATED_NEW_KEY;
    *result = NewHandle(path);
    return ERROR_SUCCESS;
}

// Looks up the value by its lower-case name in a freshly loaded store. The key must be a handle
// from an open or create call, as it is searched in gOpenKeys alone.
LSTATUS WINAPI RegQueryValueExA(HKEY key, LPCSTR name, LPDWORD, LPDWORD type, LPBYTE data, LPDWORD size) {
    std::lock_guard<std::mutex> lock(gLock);
    auto open = gOpenKeys.find(reinterpret_cast<std::uintptr_t>(key));
    if (open == gOpenKeys.end())
        return ERROR_INVALID_HANDLE;
    Store store = Load();
    auto values = store.values.find(open->second);
    if (values == store.values.end())
        return ERROR_FILE_NOT_FOUND;
    auto value = values->second.find(Lower(name ? name : ""));
    if (value == values->second.end())
        return ERROR_FILE_NOT_FOUND;
    if (type)
        *type = value->second.type;
    DWORD needed = static_cast<DWORD>(value->second.data.size());
    // Without a size pointer the call can still test that the value exists and fetch its type, but
    // it cannot copy data.
    if (!size)
        return data ? ERROR_INVALID_PARAMETER : ERROR_SUCCESS;
    // Nothing is copied into a buffer that is too small. A 10-byte value with a 4-byte buffer sets
    // the size to 10, so the caller can allocate and ask again.
    if (data && *size < needed) {
        *size = needed;
        return ERROR_MORE_DATA;
    }
    if (data)
        std::memcpy(data, value->second.data.data(), needed);
    *size = needed;
    return ERROR_SUCCESS;
}

LSTATUS WINAPI RegSetValueExA(HKEY key, LPCSTR name, DWORD, DWORD type, const BYTE* data, DWORD size) {
    std::lock_guard<std::mutex> lock(gLock);
    auto open = gOpenKeys.find(reinterpret_cast<std::uintptr_t>(key));
    if (open == gOpenKeys.end())
        return ERROR_INVALID_HANDLE;
    if (!data && size)
        return ERROR_INVALID_PARAMETER;
    Store store = Load();
    std::string shown = name ? name : "";
    // The file may have been replaced since the handle was opened, so the key is put in again;
    // Save would skip the value without it.
    store.keys.insert(open->second);
    store.values[open->second][Lower(shown)] = Value{type, std::string(reinterpret_cast<const char*>(data), size)};
    store.names[Lower(shown)] = shown;
    return Save(store) ? ERROR_SUCCESS : ERROR_WRITE_FAULT;
}

// Predefined roots have no entry in gOpenKeys, so closing them does nothing and succeeds. Closing
// another handle twice gives ERROR_INVALID_HANDLE the second time.
LSTATUS WINAPI RegCloseKey(HKEY key) {
    std::lock_guard<std::mutex> lock(gLock);
    if (key == HKEY_LOCAL_MACHINE || key == HKEY_CURRENT_USER || key == HKEY_CLASSES_ROOT)
        return ERROR_SUCCESS;
    return gOpenKeys.erase(reinterpret_cast<std::uintptr_t>(key)) ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
}

// An empty path goes back to the environment's choice. Open handles hold just key paths, so they
// apply to the new file from the next call on.
void TestingUserSetRegistryFile(const std::string& path) {
    std::lock_guard<std::mutex> lock(gLock);
    gFileOverride = path;
}

std::string TestingUserRegistryFile() {
    std::lock_guard<std::mutex> lock(gLock);
    return FilePath();
}
