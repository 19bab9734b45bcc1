#pragma once
// The value model of one control: an integer inside a range, with a default and a tag, that
// announces every change (kMsgControlValueChanged, a = value, b = the control) on a message class
// of its own. A control attached to a CentralController shares its value with everything else
// attached there, each in its own range.
//
// The value is read on any thread (the audio thread reads settings once per block) and may be set
// from the host's thread and the editor's at once: it is a relaxed atomic, and the silence, force
// and delivery of a change in progress belong to the thread making it.
#include <cstdint>

#include "VSTFramework/Source/CoreFramework/Core/MessagingServer.h"
#include "VSTFramework/Source/PluginServicesClient.h"
#include "VSTFramework/Source/RelaxedAtomic.h"

class CentralController;

class GenericControl : public PluginServicesClient {
public:
    GenericControl(PluginServices* services, std::int32_t minimum, std::int32_t maximum, std::int32_t defaultValue,
                   std::int32_t tag, CentralController* controller = nullptr);
    // Detaches from the controller and destroys the message class (its subscribers hear
    // kMsgClassDestroyed).
    virtual ~GenericControl();

    GenericControl(const GenericControl&) = delete;
    GenericControl& operator=(const GenericControl&) = delete;

    virtual std::int32_t GetValue() const { return mValue; }
    virtual void SetValue(std::int32_t value);
    // As SetValue, but runs (and announces) even when the value does not change.
    virtual void ForceSetValue(std::int32_t value);
    // As SetValue without the control's own announcement; an attached controller still follows.
    virtual void SetValueSilently(std::int32_t value);
    virtual void ResetToDefault();
    // Clamps the value into the new range without any announcement.
    virtual void SetRange(std::int32_t minimum, std::int32_t maximum);

    std::int32_t GetPreviousValue() const { return mPreviousValue; }
    std::int32_t GetMinimum() const { return mMinimum; }
    std::int32_t GetMaximum() const { return mMaximum; }
    std::int32_t GetDefaultValue() const { return mDefaultValue; }
    std::int32_t GetTag() const { return mTag; }
    CentralController* GetController() const { return mController; }
    MsgClassId GetMsgClassId() const { return mMsgClass; }

    // Value mappings between this control's range and its controller's (ends map exactly).
    static std::int32_t MapToControllerRange(std::int32_t value, std::int32_t minimum, std::int32_t maximum,
                                             std::int32_t controllerMinimum, std::int32_t controllerMaximum);
    static std::int32_t MapFromControllerRange(std::int32_t controllerValue, std::int32_t controllerMinimum,
                                               std::int32_t controllerMaximum, std::int32_t minimum,
                                               std::int32_t maximum);

protected:
    // What this thread's change of the control in progress is: silent, forced, delivering.
    enum CallFlag : unsigned { kCallSilent = 1, kCallForce = 2, kCallSending = 4 };
    // Marks this thread's change of a control for its duration; scopes nest.
    class CallScope {
    public:
        CallScope(const GenericControl* control, unsigned flags);
        ~CallScope();
        CallScope(const CallScope&) = delete;
        CallScope& operator=(const CallScope&) = delete;

    private:
        friend class GenericControl;
        const GenericControl* mControl;
        unsigned mFlags;
        CallScope* mOuter;
    };
    // Whether an open scope of this thread marks this control with flag.
    bool HasCallFlag(unsigned flag) const;
    // Takes flag off every open scope of this thread for this control (a forced change is used up).
    void ClearCallFlag(unsigned flag);

    void ClampValue();

    RelaxedAtomic<std::int32_t> mValue;
    RelaxedAtomic<std::int32_t> mPreviousValue;
    std::int32_t mMaximum;
    std::int32_t mMinimum;
    std::int32_t mDefaultValue;
    std::int32_t mTag;
    CentralController* mController = nullptr;
    MsgClassId mMsgClass = nullptr;
    MsgSubscriptionId mControllerSubscription = nullptr;

private:
    friend class CentralController;

    // This thread's open change scopes, innermost first.
    static thread_local CallScope* sInnermostScope;

    // The control's subscription to its controller's class.
    static void OnControllerMessage(MsgSubscriptionId subscription, MsgWord target, MsgSubRef subRef,
                                    MsgClassId msgClass, MsgCode code, MsgWord a, MsgWord b);
};
