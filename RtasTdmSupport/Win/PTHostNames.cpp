/*
 * Finds the host's display names of a parameter by its four-character id. One map is built on the
 * first lookup, from a list of single entries and from numbered groups that are each expanded from
 * a pattern, and later lookups only read it.
 */
#include "RtasTdmSupport/Win/PTHostNames.h"

#include <map>

namespace {

// The names of the first of a numbered group, with the digit to be replaced written as '#'.
void AddNumbered(std::map<std::uint32_t, std::string>& names, std::uint32_t first, int count,
                 const std::string& pattern) {
    // With first 'inz1' and count 4 the ids 'inz1' to 'inz4' get the digits 1 to 4. Adding to the
    // id changes its last character, which sits in the low byte. Count must stay at 9 or below, as
    // the digit is a single character.
    for (int i = 0; i < count; ++i) {
        std::string text = pattern;
        for (char& c : text)
            if (c == '#')
                c = char('1' + i);
        names[first + std::uint32_t(i)] = text;
    }
}

const std::map<std::uint32_t, std::string>& Names() {
    // A local static is initialised once, on first use, even when several threads arrive together.
    static const std::map<std::uint32_t, std::string> names = [] {
        std::map<std::uint32_t, std::string> n = {
            {'kins', "Key Input Sel\nKey Input\nKey In\nKey"},
            {'krms', "Key Analysis RMS/Peak\nRMS/Peak\nRMS/Pk\nRMS"},
            {'look', "Look Ahead\nLook Ahd\nLook A\nLookA\nLook\nLkA"},
            {'kgan', "Key Out Gain\nKey Out Gn\nKey Gain\nKey Gn\nKeyGn\nKyG"},
            {'kAud', "Key Audition\nKeyAudit\nKeyAud\nKyAud\nKAud\nAud"},
            {'inGn', "Input Gain\nIn Gain\nInput \nIn"},
            {'outG', "Output Gain\nOut Gain\nOutput\nOut"},
            {'outA', "Auto Gain Compensation\nAuto Gain Comp\nAuto Gain\nAutoGn\nAGain\nAGn"},
            {'limT', "Limiter\nLimit\nLimt\nLim"},
            {'inz5', "Max In\nMaxIn\nMxIn\nMxI"},
            {'mxOu', "Max Out\nMaxOut\nMxOut\nMxO"},
            {'wksp', "Workspace\nA/B"},
            {'adva', "Hidden1"},
            {'lnkU', "Hidden2"},
            {'lnkD', "Hidden3"},
            {'1stZ', "Hidden4"},
            {'ioSc', "Hidden5"},
            {'seKf', "Hidden14"},
        };
        AddNumbered(n, 'kfT1', 3, "Key Filt # Type\nKey F# Type\nKeyF#Typ\nKeyF#Ty\nF#Type\nF#Typ\nF#Ty\nF#T");
        AddNumbered(n, 'kfE1', 3, "Key Filt # Enable\nKey F# Enable\nKeyF#   \nKeyF#  \nF#");
        AddNumbered(n, 'kfF1', 3, "Key Filt # Freq\nKey F# Fc\nKeyF#Fre\nKeyF#Fc\nF#Freq\nF#Fre\nF#Fc\nF#F");
        AddNumbered(n, 'kfg1', 3, "Key Filt # Gain\nKey F# Gain\nKeyF#Gn \nKeyF#Gn\nF#Gain\nF#Gn \nF#Gn\nF#G");
        AddNumbered(n, 'kfS1', 3, "Key Filt # Q/BW/Shape\nKey F# Q\nKeyF#Q  \nKeyF#Q \nF#Q");
        AddNumbered(n, 'inz1', 4, "Zone # TH In\nZone# In\nZ# In \nZ#In \nZ#I \nZ#I");
        AddNumbered(n, 'rat1', 4, "Zone # Ratio\nZone#Rat\nZ# Rat\nZ#Rat\nZ#R \nZ#R");
        AddNumbered(n, 'atz1', 4, "Zone # Attack\nZone#Att\nZ# Att\nZ#Att\nZ#a \nZ#a");
        AddNumbered(n, 'rez1', 4, "Zone # Release\nZone#Rel\nZ# Rel\nZ#Rel\nZ#r \nZ#r");
        // 'aLk1' to 'aLk4' become Hidden6 to Hidden9 and 'rLk1' to 'rLk4' Hidden10 to Hidden13,
        // filling the gap between Hidden5 and Hidden14 above.
        for (int i = 0; i < 4; ++i) {
            n['aLk1' + std::uint32_t(i)] = "Hidden" + std::to_string(6 + i);
            n['rLk1' + std::uint32_t(i)] = "Hidden" + std::to_string(10 + i);
        }
        return n;
    }();
    return names;
}

} // namespace

std::string PTHostNames::ForParameter(std::uint32_t id) {
    const auto& names = Names();
    const auto found = names.find(id);
    // Either branch gives the caller its own string, never a reference into the map.
    return found == names.end() ? "<n/a>" : found->second;
}
