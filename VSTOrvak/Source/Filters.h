#pragma once
// The key filter library: kinds and parameters, coefficient design, Filter objects with their
// editing and processing sets, the audio thread's block view, and the pool.
#include "VSTOrvak/Source/Filter.h"
#include "VSTOrvak/Source/FilterBank.h"
#include "VSTOrvak/Source/FilterBlock.h"
#include "VSTOrvak/Source/FilterDesign.h"
#include "VSTOrvak/Source/FilterTypes.h"
