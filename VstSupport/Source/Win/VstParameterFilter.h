#pragma once
// The product's records that VST hosts see as parameters: automatable ones among the ids that
// the VST module has always published, so that hosts' saved automation keeps its indices.
class ParameterRecord;

bool VstParameterFilter(const ParameterRecord& record);
