#pragma once
// String values of the user, written under HKEY_CURRENT_USER and read there first, then under
// HKEY_LOCAL_MACHINE for a value kept for every user of the machine.
#include <optional>
#include <string>

// The value's text up to its first zero, or nothing when the key or value cannot be read or
// the value is longer than 1024 bytes, under either root. The value's type is not checked.
std::optional<std::string> RegistryReadString(const std::string& key, const std::string& name);
// Creates the user's key when needed and stores the text with its terminating zero (REG_SZ); false
// when that failed.
bool RegistryWriteString(const std::string& key, const std::string& name, const std::string& value);
