// A failure on the host side of the VST 2 interface: a module that does not load, has no entry,
// refuses to make an instance or hands out a record that is not one.
#pragma once
#include <stdexcept>
#include <string>

class VstHostError : public std::runtime_error {
public:
    explicit VstHostError(const std::string& what) : std::runtime_error(what) {}
};
