// The host's commands: info, process and chunk save/load, each on a fresh instance of the
// module with the command line's settings applied.
#pragma once
#include "Tools/Host/HostOptions.h"

#include <ostream>

namespace HostCommands {

// Runs the command; throws HostUsageError for a bad command line and std::runtime_error (or
// VstHostError) for a failure. Answers the exit status.
int Run(const HostOptions& options, std::ostream& out, std::ostream& err);

} // namespace HostCommands
