#pragma once
// The product's meta class in the VST module: the 31 records that VstParameterFilter admits,
// numbered from 0 as the VST parameter indices, category effect and unique id '584e'.
#include <cstdint>

#include "Kavrel/Source/QRBKavrelMetaClass.h"
#include "VstSupport/Source/Win/VSTPluginMetaClassInterface.h"
#include "VstSupport/Source/Win/VstPluginMetaClassBase.h"

class QRBVstKavrelMetaClass : public VstPluginMetaClassBase<QRBKavrelMetaClass>, public VSTPluginMetaClassInterface {
public:
    static constexpr std::int32_t kUniqueId = '584e';
    static constexpr std::int32_t kNumVstParameters = 31;

    QRBVstKavrelMetaClass();

    std::int32_t GetPlugCategory() override;
    std::int32_t GetUniqueId() override;
};
