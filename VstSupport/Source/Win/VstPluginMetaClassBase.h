#pragma once
// A product's meta class as a VST module publishes it: no side-chain input (VST 2 has none),
// and each program keeps its own settings text, since hosts switch programs and read them back.
#include "VSTFramework/Source/QRBPluginMetaClass.h"

template <class ProductMetaClass>
class VstPluginMetaClassBase : public ProductMetaClass {
public:
    explicit VstPluginMetaClassBase(ParameterFilter filter) : ProductMetaClass(filter) {}

    bool HasSideChainInput() override { return false; }
    bool ProgramsKeepSettings() override { return true; }
};
