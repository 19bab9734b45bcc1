/*
 * Holds pointers without deleting them: null is ignored, removal drops every equal entry, and the
 * destructor thus empties the list entry by entry.
 */
#include "DizeZizaVod/Serialization/ObjectSerializerHub.h"

namespace Serialization {

ObjectSerializerHub::~ObjectSerializerHub() {
    while (!mSatellites.empty())
        UnregisterSatellite(mSatellites.front());
}

void ObjectSerializerHub::RegisterSatellite(Serializable* satellite) {
    if (satellite)
        mSatellites.push_back(satellite);
}

void ObjectSerializerHub::UnregisterSatellite(Serializable* satellite) { mSatellites.remove(satellite); }

} // namespace Serialization
