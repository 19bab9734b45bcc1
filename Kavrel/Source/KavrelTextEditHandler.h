#pragma once
// Takes the finished text of each typed-in read-out of the editor, parses the number with the
// units its field accepts and sets the value on the current workspace (the look-ahead also
// tells the host the new latency). The read-out itself is refreshed by the editor frame when
// the workspace announces the change.
//
// Numbers may use a decimal comma. Times: a following word starting with "m" means
// milliseconds ("mc..." microseconds), "u" or the micro sign microseconds, "s" seconds; a bare
// number above the field's threshold is read as milliseconds. Frequencies: "k" means kHz.
#include <cstdint>
#include <string>

#include "VSTFramework/Source/CoreFramework/Core/MessageSubscriber.h"

class Kavrel;
class KavrelEditorCommon;
class TextFrame;

// Which value a read-out edits (also the subscription reference of its frame).
enum TextEditFieldCode : std::int32_t {
    kTextEditKeyFilterFreq = 0,
    kTextEditKeyFilterGain = 1,
    kTextEditKeyFilterShape = 2,
    kTextEditKeyGain = 3,
    kTextEditLookAhead = 4,
    kTextEditInputGain = 5,
    kTextEditOutputGain = 6,
    kTextEditZoneAttack = 100,  // + zone
    kTextEditZoneRelease = 200, // + zone
    kTextEditZoneRatio = 300,   // + zone
};

class KavrelTextEditHandler : public MessageSubscriber<KavrelTextEditHandler> {
public:
    explicit KavrelTextEditHandler(Kavrel* plugin);

    // A double-click on the frame opens the entry; its text comes back here under the code.
    void Register(TextFrame* frame, std::int32_t fieldCode);

    // Parses and applies a text as the read-out of that field would.
    void ApplyText(std::int32_t fieldCode, const std::string& text);

    // The parsing rules, for the editor and tests. Each returns the preset when the text holds
    // no number.
    static float ParseNumber(const std::string& text, float preset);
    static float ParseFrequency(const std::string& text);
    // threshold: a bare number above it is taken as milliseconds.
    static float ParseTime(const std::string& text, float threshold);

private:
    void OnTextEdited(MsgCode code);

    Kavrel* mPlugin;
    KavrelEditorCommon* mEditorCommon;
};
