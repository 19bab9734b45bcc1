/*
 * Turns text typed into a read-out into a change of the current workspace. Register ties a frame
 * to a field code; when the frame reports an entered text, OnTextEdited fetches that code and the
 * text, and ApplyText picks the parser and the setter. The parsers share Read, which splits the
 * text into a number and the word after it, so the unit rules sit in the parsers while the
 * workspace setters limit the range.
 */
#include "Kavrel/Source/KavrelTextEditHandler.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <locale>
#include <sstream>

#include "Kavrel/Source/Kavrel.h"
#include "Kavrel/Source/KavrelEditorCommon.h"
#include "Kavrel/Source/KavrelProcessor.h"
#include "Kavrel/Source/KavrelWorkspace.h"
#include "VSTFramework/Source/CoreFramework/Controls/TextFrame.h"

namespace {

constexpr float kTimePreset = 0.01f;
// Each threshold equals the upper limit its workspace setter clamps to: 0.5 s attack, 5 s release,
// 0.01 s look-ahead. A bare number above it could not be valid as seconds, so these must change
// together with those clamps.
constexpr float kAttackThreshold = 0.5f;
constexpr float kReleaseThreshold = 5.0f;
constexpr float kLookAheadThreshold = 0.01f;
constexpr std::int32_t kRatioMode = 0; // the levels above the zone move; no gain compensation

// A number and the word after it, read as from a text stream whatever the host's locale.
struct Reading {
    bool hasNumber = false;
    double number = 0.0;
    std::string word;
};

Reading Read(const std::string& text) {
    std::string copy = text;
    // "1,5 kHz" becomes 1.5 and "kHz". A comma between thousands turns into a decimal point as
    // well, so "1,000" reads as 1.
    std::replace(copy.begin(), copy.end(), ',', '.');
    std::istringstream in(copy);
    in.imbue(std::locale::classic());
    Reading r;
    double value = 0.0;
    in >> value;
    constexpr double kMax = std::numeric_limits<double>::max();
    // On overflow the stream fails but leaves the largest double, with its sign, in value, while
    // text without a number leaves 0; that is how the branches below tell the two apart.
    if (!in.fail()) {
        r.hasNumber = true;
        r.number = value;
    } else if (value == kMax || value == -kMax) {
        // Too large for a double: as far out as it goes, for the workspace to clamp.
        r.hasNumber = true;
        r.number = value;
        in.clear();
    } else {
        return r;
    }
    in >> r.word;
    return r;
}

float ToFloat(double v) {
    constexpr double kMax = std::numeric_limits<float>::max();
    return static_cast<float>(std::clamp(v, -kMax, kMax));
}

// Drops the fraction toward zero, 64.9 giving 64. The clamp has to come before the cast, because
// converting a double outside the integer range is undefined.
std::int32_t ToSamples(double v) {
    constexpr double kMax = std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(std::clamp(std::trunc(v), -kMax, kMax));
}

bool StartsWithMicroSign(const std::string& word) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(word[i]); };
    // Latin-1, or the same sign in UTF-8.
    return (!word.empty() && byte(0) == 0xB5) || (word.size() >= 2 && byte(0) == 0xC2 && byte(1) == 0xB5);
}

} // namespace

KavrelTextEditHandler::KavrelTextEditHandler(Kavrel* plugin)
    : MessageSubscriber<KavrelTextEditHandler>(plugin), mPlugin(plugin), mEditorCommon(plugin->GetEditorCommon()) {}

void KavrelTextEditHandler::Register(TextFrame* frame, std::int32_t fieldCode) {
    frame->SetEditMode(TextFrame::kEditOnDoubleClick);
    Subscribe(frame->GetEditMsgClassId(), fieldCode, &KavrelTextEditHandler::OnTextEdited);
}

void KavrelTextEditHandler::OnTextEdited(MsgCode code) {
    if (code != TextFrame::kEditEntered)
        return;
    const auto* result = reinterpret_cast<const TextFrame::EditResult*>(CurrentB());
    if (!result || !result->text)
        return;
    ApplyText(CurrentSubRef(), *result->text);
}

float KavrelTextEditHandler::ParseNumber(const std::string& text, float preset) {
    const Reading r = Read(text);
    return r.hasNumber ? ToFloat(r.number) : preset;
}

float KavrelTextEditHandler::ParseFrequency(const std::string& text) {
    const Reading r = Read(text);
    if (!r.hasNumber)
        return 0.0f;
    const bool kilo = !r.word.empty() && (r.word[0] == 'k' || r.word[0] == 'K');
    return ToFloat(kilo ? r.number * 1000.0 : r.number);
}

float KavrelTextEditHandler::ParseTime(const std::string& text, float threshold) {
    const Reading r = Read(text);
    double t = r.hasNumber ? r.number : double(kTimePreset);
    bool withUnit = false;
    if (r.hasNumber && !r.word.empty()) {
        const char first = r.word[0];
        if (first == 'm') {
            t *= 0.001;
            if (r.word.size() > 1 && r.word[1] == 'c')
                t *= 0.001;
            // Without this flag the threshold test below would scale the value a second time:
            // "2000 ms" is 2 s, above the attack threshold, and would shrink to 0.002 s.
            withUnit = true;
        } else if (first == 'u' || StartsWithMicroSign(r.word)) {
            t *= 0.000001;
            withUnit = true;
        } else if (first == 's') {
            withUnit = true;
        }
    }
    // A bare number beyond what the field takes in seconds means milliseconds.
    if (!withUnit && t > double(threshold))
        t *= 0.001;
    return ToFloat(t);
}

void KavrelTextEditHandler::ApplyText(std::int32_t fieldCode, const std::string& text) {
    KavrelWorkspace* ws = mEditorCommon->GetWorkspace(-1);
    if (!ws)
        return;
    // The key filter codes carry no index, so a typed value goes to the filter that is selected
    // when the text arrives.
    const std::int32_t selected = ws->GetSelectedKeyFilter();
    switch (fieldCode) {
    case kTextEditKeyFilterFreq:
        ws->SetKeyFilterFreq(selected, ParseFrequency(text), true);
        return;
    case kTextEditKeyFilterGain:
        ws->SetKeyFilterGain(selected, ParseNumber(text, 0.0f), true);
        return;
    case kTextEditKeyFilterShape:
        ws->SetKeyFilterShape(selected, mPlugin->GetProcessor()->ShapeFromDisplay(selected, ParseNumber(text, 0.0f)),
                              true);
        return;
    case kTextEditKeyGain:
        ws->SetKeyGain(ParseNumber(text, 0.0f), true);
        return;
    case kTextEditLookAhead:
        // The field holds a sample count or a time, depending on this controller. "64" is 64
        // samples here, but 0.064 s in the other branch, which the workspace then limits to 0.01
        // s.
        if (mEditorCommon->GetLookAheadInSamplesController()->GetValue() != 0) {
            const Reading r = Read(text);
            ws->SetLookAheadSamples(r.hasNumber ? ToSamples(r.number) : 0, true);
        } else {
            ws->SetLookAheadTime(ParseTime(text, kLookAheadThreshold), true);
        }
        mPlugin->UpdateLatency();
        return;
    case kTextEditInputGain:
        ws->SetInputGain(ParseNumber(text, 0.0f), true);
        return;
    case kTextEditOutputGain:
        ws->SetOutputGain(ParseNumber(text, 0.0f), true);
        return;
    default:
        break;
    }
    // Zone codes are a base plus the zone: 203 splits into zone 3 and base 200, the release. An
    // unknown code such as 7 leaves base 0 and changes nothing.
    const std::int32_t zone = fieldCode % 100;
    switch (fieldCode - zone) {
    case kTextEditZoneAttack:
        ws->SetZoneAttack(zone, ParseTime(text, kAttackThreshold), true);
        break;
    case kTextEditZoneRelease:
        ws->SetZoneRelease(zone, ParseTime(text, kReleaseThreshold), true);
        break;
    case kTextEditZoneRatio:
        ws->SetZoneRatio(zone, ParseNumber(text, 1.0f), kRatioMode, true);
        break;
    default:
        break;
    }
}
