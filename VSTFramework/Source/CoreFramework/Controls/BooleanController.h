/*
 * Adds a bool view to the base's integer value: the default is stored as 1 or 0, and any non-zero
 * value reads as on.
 */
#pragma once
// The on/off controller: a CentralController of range 0..1.
#include "VSTFramework/Source/CoreFramework/Controls/CentralController.h"

class BooleanController : public CentralController {
public:
    BooleanController(PluginServices* services, bool defaultValue, std::int32_t tag = 0)
        : CentralController(services, 0, 1, defaultValue ? 1 : 0, tag) {}
    ~BooleanController() override = default;

    bool IsOn() const { return GetValue() != 0; }
};
