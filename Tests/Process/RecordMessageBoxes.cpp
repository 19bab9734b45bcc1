// Test processes keep the message boxes they show, for the tests to read.
#include "Platform/Win32/Linux/TestingKernel.h"

namespace {
const bool kRecording = (Win32TestRecordMessageBoxes(true), true);
} // namespace
