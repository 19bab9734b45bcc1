#pragma once
#include "DizeZizaVod/Serialization/OruException.h"

namespace Serialization {

// The archive in XML text form.
class XMLArchive {
public:
    // Malformed archive text.
    class ParseException : public Oru::Exception {
    public:
        explicit ParseException(const std::string& message) : Oru::Exception(message) {}
    };
};

} // namespace Serialization
