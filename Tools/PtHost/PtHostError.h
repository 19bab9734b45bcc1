#pragma once
// A failure of the host model: a library or module that cannot be loaded, an entry that is
// missing, a call on an instance that is gone.
#include <stdexcept>
#include <string>

class PtHostError : public std::runtime_error {
public:
    explicit PtHostError(const std::string& what) : std::runtime_error(what) {}
};
