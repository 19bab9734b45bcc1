#pragma once
// The framework's exceptions. They carry no text: the entry points that catch them report an
// unknown error.
#include "DizeZizaVod/Serialization/AppFrameException.h"

namespace AppFrame {

// A window, device context, timer, text-entry control or offscreen bitmap could not be created.
class ResAlloc : public Exception {
public:
    ~ResAlloc() override = default;
};

// An argument is invalid.
class BadParameter : public Exception {
public:
    ~BadParameter() override = default;
};

// An entry that must be unique was added twice.
class DuplicateEntry : public Exception {
public:
    ~DuplicateEntry() override = default;
};

} // namespace AppFrame
