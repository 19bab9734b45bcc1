#pragma once
// A product's meta class with the Pro Tools questions added.
#include "RtasTdmSupport/Win/RTASPluginMetaClassInterface.h"

template <class ProductMetaClass>
class RTASPluginMetaClassBase : public ProductMetaClass, public RTASPluginMetaClassInterface {
public:
    using ProductMetaClass::ProductMetaClass;
};
