#include "VSTFramework/Source/Win/RegistryString.h"

#include <cstring>

#include "Platform/Win32/Win32.h"

namespace {

constexpr DWORD kValueBufferSize = 1024;

std::optional<std::string> ReadFrom(HKEY root, const std::string& key, const std::string& name) {
    HKEY handle = nullptr;
    if (RegOpenKeyEx(root, key.c_str(), 0, KEY_QUERY_VALUE, &handle) != ERROR_SUCCESS)
        return std::nullopt;
    char buffer[kValueBufferSize] = {};
    DWORD size = sizeof buffer;
    DWORD type = REG_NONE;
    const LSTATUS status =
        RegQueryValueEx(handle, name.c_str(), nullptr, &type, reinterpret_cast<LPBYTE>(buffer), &size);
    RegCloseKey(handle);
    if (status != ERROR_SUCCESS || size > sizeof buffer)
        return std::nullopt;
    // A value stored without its zero ends at its size.
    return std::string(buffer, strnlen(buffer, size));
}

} // namespace

std::optional<std::string> RegistryReadString(const std::string& key, const std::string& name) {
    if (std::optional<std::string> own = ReadFrom(HKEY_CURRENT_USER, key, name))
        return own;
    // A value kept for every user of the machine (where earlier versions wrote it).
    return ReadFrom(HKEY_LOCAL_MACHINE, key, name);
}

bool RegistryWriteString(const std::string& key, const std::string& name, const std::string& value) {
    HKEY handle = nullptr;
    DWORD disposition = 0;
    // Per user: an ordinary user's process may not write under HKEY_LOCAL_MACHINE.
    if (RegCreateKeyEx(HKEY_CURRENT_USER, key.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_SET_VALUE, nullptr,
                       &handle, &disposition) != ERROR_SUCCESS)
        return false;
    const LSTATUS status = RegSetValueEx(handle, name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                                         static_cast<DWORD>(value.size() + 1));
    RegCloseKey(handle);
    return status == ERROR_SUCCESS;
}
