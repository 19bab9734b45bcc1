#pragma once
// String values under HKEY_LOCAL_MACHINE.
#include <optional>
#include <string>

// The value's text up to its first zero, or nothing when the key or value cannot be read or
// the value is longer than 1024 bytes. The value's type is not checked.
std::optional<std::string> RegistryReadString(const std::string& key, const std::string& name);
// Creates the key when needed and stores the text with its terminating zero (REG_SZ); false
// when that failed.
bool RegistryWriteString(const std::string& key, const std::string& name, const std::string& value);
