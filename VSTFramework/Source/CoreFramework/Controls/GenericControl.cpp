#include "VSTFramework/Source/CoreFramework/Controls/GenericControl.h"

#include <algorithm>

#include "VSTFramework/Source/CoreFramework/Controls/CentralController.h"

thread_local GenericControl::CallScope* GenericControl::sInnermostScope = nullptr;

GenericControl::GenericControl(PluginServices* services, std::int32_t minimum, std::int32_t maximum,
                               std::int32_t defaultValue, std::int32_t tag, CentralController* controller)
    : PluginServicesClient(services), mValue(defaultValue), mPreviousValue(defaultValue), mMaximum(maximum),
      mMinimum(minimum), mDefaultValue(defaultValue), mTag(tag) {
    mMsgClass = GetMessagingServer()->CreateMsgClass(tag);
    if (controller) {
        try {
            // During this call the object is still only a GenericControl, so a virtual call on it
            // does not reach a derived override.
            controller->AttachControl(this);
        } catch (...) {
            // The destructor does not run for a constructor that throws, so the message class has
            // to be given back here.
            GetMessagingServer()->DestroyMsgClass(mMsgClass);
            throw;
        }
    }
}

GenericControl::~GenericControl() {
    // Nothing may leave a destructor; a failing server has nothing left to tell.
    try {
        if (mController)
            mController->DetachControl(this);
        if (mMsgClass && GetServices() && GetServices()->GetMessagingServer())
            GetMessagingServer()->DestroyMsgClass(mMsgClass);
    } catch (...) {
    }
}

// Links this scope in front of the thread's chain; the destructor unlinks it, so scopes must end
// in reverse order, as locals do.
GenericControl::CallScope::CallScope(const GenericControl* control, unsigned flags)
    : mControl(control), mFlags(flags), mOuter(sInnermostScope) {
    sInnermostScope = this;
}

GenericControl::CallScope::~CallScope() { sInnermostScope = mOuter; }

// Searches the whole chain, not just the innermost scope, because changing one control can set
// others on the way. Comparing the control keeps one control's flags from affecting another.
bool GenericControl::HasCallFlag(unsigned flag) const {
    for (const CallScope* scope = sInnermostScope; scope; scope = scope->mOuter)
        if (scope->mControl == this && (scope->mFlags & flag) != 0)
            return true;
    return false;
}

void GenericControl::ClearCallFlag(unsigned flag) {
    for (CallScope* scope = sInnermostScope; scope; scope = scope->mOuter)
        if (scope->mControl == this)
            scope->mFlags &= ~flag;
}

// The minimum is applied last, so it wins if the bounds are ever reversed.
void GenericControl::ClampValue() { mValue = std::max(mMinimum, std::min(mMaximum, mValue.Load())); }

void GenericControl::SetValue(std::int32_t value) {
    if (value == mValue && !HasCallFlag(kCallForce))
        return;
    mPreviousValue = mValue;
    mValue = value;
    ClearCallFlag(kCallForce);
    ClampValue();
    if (mController)
        mController->ChangeValue(
            MapToControllerRange(mValue, mMinimum, mMaximum, mController->GetMinimum(), mController->GetMaximum()),
            this);
    if (!HasCallFlag(kCallSilent))
        GetMessagingServer()->Deliver(mMsgClass, kMsgControlValueChanged, mValue, reinterpret_cast<MsgWord>(this));
}

void GenericControl::ForceSetValue(std::int32_t value) {
    CallScope force(this, kCallForce);
    SetValue(value);
}

void GenericControl::SetValueSilently(std::int32_t value) {
    CallScope silent(this, kCallSilent);
    SetValue(value);
}

// Forced, so subscribers hear of the reset even when the value already is the default.
void GenericControl::ResetToDefault() { ForceSetValue(mDefaultValue); }

// The default stays as it was; if it lies outside the new range, a later reset clamps it. The
// controller is not told of the new value.
void GenericControl::SetRange(std::int32_t minimum, std::int32_t maximum) {
    mMinimum = minimum;
    mMaximum = maximum;
    ClampValue();
}

std::int32_t GenericControl::MapToControllerRange(std::int32_t value, std::int32_t minimum, std::int32_t maximum,
                                                  std::int32_t controllerMinimum, std::int32_t controllerMaximum) {
    if (value == maximum)
        return controllerMaximum;
    if (value == minimum)
        return controllerMinimum;
    if (minimum == controllerMinimum && maximum == controllerMaximum)
        return value;
    const double scaled =
        double(value - minimum) / double(maximum - minimum) * double(controllerMaximum - controllerMinimum) +
        controllerMinimum + 0.00001;
    return static_cast<std::int32_t>(scaled);
}

std::int32_t GenericControl::MapFromControllerRange(std::int32_t controllerValue, std::int32_t controllerMinimum,
                                                    std::int32_t controllerMaximum, std::int32_t minimum,
                                                    std::int32_t maximum) {
    if (minimum == controllerMinimum && maximum == controllerMaximum)
        return controllerValue;
    if (controllerValue == controllerMaximum)
        return maximum;
    if (controllerValue == controllerMinimum)
        return minimum;
    const double scaled = double(controllerValue - controllerMinimum) / double(controllerMaximum - controllerMinimum) *
                              double(maximum - minimum) +
                          minimum + 0.0000000005;
    return static_cast<std::int32_t>(scaled);
}

void GenericControl::OnControllerMessage(MsgSubscriptionId, MsgWord target, MsgSubRef, MsgClassId, MsgCode code,
                                         MsgWord a, MsgWord) {
    auto* control = reinterpret_cast<GenericControl*>(target);
    if (code == kMsgControlValueChanged && control->mController) {
        const CentralController* controller = control->mController;
        // SetValue is virtual, so a derived control reacts as it would to a direct set.
        control->SetValue(MapFromControllerRange(static_cast<std::int32_t>(a), controller->GetMinimum(),
                                                 controller->GetMaximum(), control->mMinimum, control->mMaximum));
    } else if (code == kMsgClassDestroyed) {
        // The controller is going away; the server frees the subscription itself.
        control->mController = nullptr;
        // With both pointers cleared, later sets skip the controller and the destructor does not
        // try to detach.
        control->mControllerSubscription = nullptr;
    }
}
