#pragma once
#include <string>

// The maker's key, under HKEY_CURRENT_USER and HKEY_LOCAL_MACHINE: "Software\Quorbalix Audio Systems\".
const std::string& RegistryKeyBase();
