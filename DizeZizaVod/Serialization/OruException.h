#pragma once
#include <stdexcept>
#include <string>

namespace Oru {

// The exception of the archive and utility code: a runtime error carrying its message.
class Exception : public std::runtime_error {
public:
    explicit Exception(const std::string& message) : std::runtime_error(message) {}
    ~Exception() override = default;
    const char* what() const noexcept override { return std::runtime_error::what(); }
};

} // namespace Oru
