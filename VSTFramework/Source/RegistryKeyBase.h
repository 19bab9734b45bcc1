#pragma once
#include <string>

// The maker's key under HKEY_LOCAL_MACHINE: "Software\Quorbalix Audio Systems\".
const std::string& RegistryKeyBase();
