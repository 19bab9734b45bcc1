/*
 * Joins the program texts into a function-local static, so the returned pointer stays valid
 * between calls.
 */
#include "Kavrel/Source/KavrelFactoryPrograms.h"

#include <string>

const char* KavrelFactoryPrograms::GetBankText() {
    static const std::string bank = [] {
        std::string text;
        for (const char* program : kProgramTexts)
            text += program;
        return text;
    }();
    return bank.c_str();
}
