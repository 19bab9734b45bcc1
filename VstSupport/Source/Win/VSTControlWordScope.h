#pragma once
// The floating-point control word of the module's entries: every exception masked, 53-bit
// precision, round to nearest, projective infinity. Set for the scope's life; the host's word
// comes back at its end, so nothing of the host's floating-point modes changes outside our calls.
#include "Platform/Win32/Win32.h"

class VSTControlWordScope {
public:
    static constexpr unsigned int kControlWord = 0x9001Fu;
    static constexpr unsigned int kControlMask = 0xFFFFFu;

    VSTControlWordScope() : mSaved(_controlfp(0, 0)) { _controlfp(kControlWord, kControlMask); }
    ~VSTControlWordScope() { _controlfp(mSaved, kControlMask); }

    VSTControlWordScope(const VSTControlWordScope&) = delete;
    VSTControlWordScope& operator=(const VSTControlWordScope&) = delete;

    // For the window procedure, which has no end of its own to restore at: the word stays set
    // until the enclosing entry's scope ends (on Linux every window message is delivered from
    // within the editor's idle entry).
    static void Set() { _controlfp(kControlWord, kControlMask); }

private:
    unsigned int mSaved;
};
