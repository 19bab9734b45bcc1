/*
 * Holds the shared value and passes changes on through the messaging server. SetValue drops
 * unchanged values; ChangeValue stores the new one, calls the OnValueChanged hook and delivers to
 * the subscribers that AttachControl registered. A flag set during delivery stops an answering
 * control from starting another round.
 */
#include "VSTFramework/Source/CoreFramework/Controls/CentralController.h"

CentralController::CentralController(PluginServices* services) : CentralController(services, 0, 1, 0, 0) {}

CentralController::CentralController(PluginServices* services, std::int32_t minimum, std::int32_t maximum,
                                     std::int32_t defaultValue, std::int32_t tag)
    : GenericControl(services, minimum, maximum, defaultValue, tag, nullptr) {}

void CentralController::SetValue(std::int32_t value) {
    // The force flag lets an equal value through; ChangeValue clears it.
    if (value == mValue && !HasCallFlag(kCallForce))
        return;
    ChangeValue(value, nullptr);
}

void CentralController::ChangeValue(std::int32_t value, GenericControl* source) {
    if (HasCallFlag(kCallSending))
        return;
    mPreviousValue = mValue;
    mValue = value;
    ClearCallFlag(kCallForce);
    // Must come before the hook and the delivery, which both use the stored value.
    ClampValue();
    OnValueChanged();
    // A silent change still stores the value and runs the hook.
    if (HasCallFlag(kCallSilent))
        return;
    // The source is left out only if it is attached here; otherwise all subscribers are told.
    const MsgSubscriptionId excluded =
        source && source->mController == this ? source->mControllerSubscription : nullptr;
    CallScope sending(this, kCallSending);
    GetMessagingServer()->Deliver(mMsgClass, kMsgControlValueChanged, mValue, reinterpret_cast<MsgWord>(this),
                                  excluded);
}

void CentralController::AttachControl(GenericControl* control) {
    // A control has room for one controller and one subscription, so the old link must end first.
    if (control->mController)
        control->mController->DetachControl(control);
    MessagingServer* server = GetMessagingServer();
    control->mControllerSubscription = server->Subscribe(mMsgClass, &GenericControl::OnControllerMessage,
                                                         reinterpret_cast<MsgWord>(control), control->GetTag());
    control->mController = this;
    // While the flag is set, a change the control sends back is ignored, so attaching cannot alter
    // the shared value.
    CallScope sending(this, kCallSending);
    server->DeliverTo(mMsgClass, control->mControllerSubscription, kMsgControlValueChanged, mValue,
                      reinterpret_cast<MsgWord>(this));
}

void CentralController::DetachControl(GenericControl* control) {
    if (control->mController != this)
        return;
    GetMessagingServer()->Unsubscribe(mMsgClass, control->mControllerSubscription);
    control->mControllerSubscription = nullptr;
    control->mController = nullptr;
}
