/*
 * Hands out one shared string, built on the first call.
 */
#include "VSTFramework/Source/RegistryKeyBase.h"

const std::string& RegistryKeyBase() {
    static const std::string base = "Software\\Quorbalix Audio Systems\\";
    return base;
}
