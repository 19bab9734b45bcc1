#pragma once
#include <list>

namespace Serialization {

class Serializable;

// Keeps satellite objects stored along with its owner; detaches those still registered when the
// owner goes.
class ObjectSerializerHub {
public:
    ObjectSerializerHub() = default;
    virtual ~ObjectSerializerHub();

    ObjectSerializerHub(const ObjectSerializerHub&) = delete;
    ObjectSerializerHub& operator=(const ObjectSerializerHub&) = delete;

    void RegisterSatellite(Serializable* satellite);
    void UnregisterSatellite(Serializable* satellite);
    bool HasSatellites() const { return !mSatellites.empty(); }

private:
    std::list<Serializable*> mSatellites;
};

} // namespace Serialization
