// A command line the host cannot make sense of (exit status 2, with the usage hint).
#pragma once
#include <stdexcept>
#include <string>

class HostUsageError : public std::runtime_error {
public:
    explicit HostUsageError(const std::string& what) : std::runtime_error(what) {}
};
