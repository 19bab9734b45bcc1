#pragma once
// The module's 21 factory programs as one program bank text. The program texts are generated
// from the table of Tools/FactoryPrograms (KavrelFactoryProgramsText.cpp); do not edit them.
class KavrelFactoryPrograms {
public:
    static constexpr int kNumPrograms = 21;

    // Program 0 opens the bank (header and "<plugin_programs>"), program 20 closes it.
    static const char* const kProgramTexts[kNumPrograms];

    // The bank: the program texts joined in order, built once on first use.
    static const char* GetBankText();
};
