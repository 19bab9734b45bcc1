/*
 * Gives the base class the filter that selects the VST parameters, and answers with a constant
 * category and id.
 */
#include "VstSupport/Source/Win/QRBVstKavrelMetaClass.h"

#include "VstSupport/Source/Win/VstParameterFilter.h"

QRBVstKavrelMetaClass::QRBVstKavrelMetaClass() : VstPluginMetaClassBase<QRBKavrelMetaClass>(VstParameterFilter) {}

std::int32_t QRBVstKavrelMetaClass::GetPlugCategory() { return 1; }

std::int32_t QRBVstKavrelMetaClass::GetUniqueId() { return kUniqueId; }
