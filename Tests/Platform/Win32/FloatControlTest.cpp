// The floating-point control word in its Windows layout on Linux: what is set under a mask reads
// back, the rest stays, and the hardware follows (rounding changes results).
#include <gtest/gtest.h>

#include "Platform/Win32/Win32.h"

namespace {

// Saves the control word before each test and writes its exception, rounding, precision and
// infinity fields back afterwards, so a changed rounding mode can't leak into later tests on the
// same thread.
class FloatControl : public ::testing::Test {
protected:
    // A zero mask selects no bits, so the call changes nothing and just returns the current word.
    FloatControl() : mSaved(_controlfp(0, 0)) {}
    ~FloatControl() override { _controlfp(mSaved, _MCW_EM | _MCW_RC | _MCW_PC | _MCW_IC); }
    unsigned int mSaved;
};

TEST_F(FloatControl, FieldsReadBackAsSetAndOthersStay) {
    // Each value must lie within its mask, because the masked result is compared with the whole
    // value.
    const struct {
        unsigned int value, mask;
    } cases[] = {{_RC_UP, _MCW_RC},
                 {_RC_DOWN, _MCW_RC},
                 {_RC_CHOP, _MCW_RC},
                 {_RC_NEAR, _MCW_RC},
                 {_PC_24, _MCW_PC},
                 {_PC_53, _MCW_PC},
                 {_PC_64, _MCW_PC},
                 {_IC_AFFINE, _MCW_IC},
                 {_IC_PROJECTIVE, _MCW_IC},
                 {0, _EM_OVERFLOW},
                 {_EM_OVERFLOW, _EM_OVERFLOW},
                 {_MCW_EM & ~_EM_ZERODIVIDE, _MCW_EM},
                 {_MCW_EM, _MCW_EM}};
    // The cases build on each other without a reset in between, so the word is read afresh before
    // each one.
    for (const auto& c : cases) {
        const unsigned int before = _controlfp(0, 0);
        const unsigned int after = _controlfp(c.value, c.mask);
        EXPECT_EQ(after & c.mask, c.value) << std::hex << c.value << " under " << c.mask;
        EXPECT_EQ(after & ~c.mask, before & ~c.mask) << std::hex << c.value << " under " << c.mask;
        EXPECT_EQ(_controlfp(0, 0), after);
    }
}

TEST_F(FloatControl, ModuleWordAndRoundingReachTheArithmetic) {
    EXPECT_EQ(_controlfp(0x9001Fu, 0xFFFFFu) & 0xFFFFFu, 0x9001Fu);
    // volatile forces each division to happen at run time, under the rounding mode then in force;
    // a folded constant would make both results equal.
    volatile float one = 1.0f, three = 3.0f;
    _controlfp(_RC_UP, _MCW_RC);
    const float up = one / three;
    _controlfp(_RC_DOWN, _MCW_RC);
    const float down = one / three;
    _controlfp(_RC_NEAR, _MCW_RC);
    // One third has no exact binary form, so the two directions land on different floats.
    EXPECT_GT(up, down);
    EXPECT_EQ(one / three, 1.0f / 3.0f);
}

} // namespace
