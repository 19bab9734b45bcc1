#pragma once
// The module's embedded resources: bitmaps 2200 (about picture), 5555 (editor skin), 8000 and
// 8001 (error frame pictures). Call once before the first LoadBitmap; calling again is harmless.
// On Windows the resources come from the module's resource script and this does nothing.

void RegisterThrumvaneResources();
