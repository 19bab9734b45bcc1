#pragma once
// The C runtime's floating-point control word on Linux, in the bit layout of its Windows form:
// exception masks, rounding, precision and infinity control. On x86-64 it reads and writes the
// SSE control register and the x87 control word together; elsewhere it keeps a record only.
// Status flags are left as they are.

#define _EM_INEXACT 0x00000001u
#define _EM_UNDERFLOW 0x00000002u
#define _EM_OVERFLOW 0x00000004u
#define _EM_ZERODIVIDE 0x00000008u
#define _EM_INVALID 0x00000010u
#define _EM_DENORMAL 0x00080000u
#define _MCW_EM 0x0008001Fu

#define _RC_NEAR 0x00000000u
#define _RC_DOWN 0x00000100u
#define _RC_UP 0x00000200u
#define _RC_CHOP 0x00000300u
#define _MCW_RC 0x00000300u

#define _PC_64 0x00000000u
#define _PC_53 0x00010000u
#define _PC_24 0x00020000u
#define _MCW_PC 0x00030000u

#define _IC_PROJECTIVE 0x00000000u
#define _IC_AFFINE 0x00040000u
#define _MCW_IC 0x00040000u

// Sets the bits of newValue under mask (0 reads only) and answers the control word now.
unsigned int _controlfp(unsigned int newValue, unsigned int mask);
