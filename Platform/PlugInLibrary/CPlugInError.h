#pragma once
// An error of the plug-in library, carrying the result code that the host is given.
#include "Platform/PlugInLibrary/PlugInTypes.h"

class CPlugInError {
public:
    explicit CPlugInError(ComponentResult code) : mCode(code) {}
    virtual ~CPlugInError() = default;
    ComponentResult GetCode() const { return mCode; }

private:
    ComponentResult mCode;
};
