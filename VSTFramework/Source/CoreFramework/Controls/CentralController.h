#pragma once
// A control value shared by several controls (a slider, a read-out, the model): a change made
// through any of them reaches all the others, each mapped into its own range.
#include "VSTFramework/Source/CoreFramework/Controls/GenericControl.h"

class CentralController : public GenericControl {
public:
    explicit CentralController(PluginServices* services);
    CentralController(PluginServices* services, std::int32_t minimum, std::int32_t maximum, std::int32_t defaultValue,
                      std::int32_t tag);
    ~CentralController() override = default;

    void SetValue(std::int32_t value) override;

    // Takes a value in the controller's range and tells every subscriber except the source's
    // subscription. Ignored while the controller delivers (the echo of its own delivery).
    virtual void ChangeValue(std::int32_t value, GenericControl* source);
    // Attaching gives the control the controller's value at once.
    virtual void AttachControl(GenericControl* control);
    virtual void DetachControl(GenericControl* control);
    virtual void OnValueChanged() {}

    // Whether this thread is delivering the controller's change.
    bool IsSending() const { return HasCallFlag(kCallSending); }
};
