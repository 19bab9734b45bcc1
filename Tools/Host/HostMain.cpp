// thrumvane-host: a command-line VST 2 host. See HostOptions::Usage (thrumvane-host --help).
#include "Tools/Host/HostCommands.h"
#include "Tools/Host/HostOptions.h"
#include "Tools/Host/HostUsageError.h"

#include <exception>
#include <iostream>

int main(int argc, char** argv) {
    try {
        const HostOptions options = HostOptions::Parse(std::vector<std::string>(argv + 1, argv + argc));
        return HostCommands::Run(options, std::cout, std::cerr);
    } catch (const HostUsageError& error) {
        std::cerr << "thrumvane-host: " << error.what() << "\n(thrumvane-host --help lists the commands)\n";
        return 2;
    } catch (const std::exception& error) {
        std::cerr << "thrumvane-host: " << error.what() << "\n";
        return 1;
    }
}
