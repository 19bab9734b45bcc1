#pragma once
// Finds an entry of a host library that the host process has already loaded. Nothing is
// loaded here: a host library that is not there yields null, and so does a missing entry.
//
// On Linux a host library is found by its file name ("DigiExt.dll") among the loaded shared
// objects (their soname), and the entry of ordinal n is the symbol "Ordinal<n>".
namespace HostLibraryLookup {

void* FindEntry(const char* library, const char* name);
void* FindOrdinal(const char* library, unsigned ordinal);

} // namespace HostLibraryLookup
