#pragma once
// Loading the host libraries and modules: dlopen on Linux, LoadLibrary on Windows. Each library
// is loaded with its symbols local and bound at once.
#include <string>

namespace SharedLibrary {

// The library's handle, or null with the system's reason in error.
void* Open(const std::string& path, std::string& error);
// The library's own exported function of that name, or null.
void* Find(void* library, const char* name);
void Close(void* library);
// Whether the library at path is still in the process.
bool IsLoaded(const std::string& path);

} // namespace SharedLibrary
