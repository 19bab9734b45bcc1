// thrumvane-pthost: loads a Pro Tools module through its entries and drives it as the host does.
#include <iostream>

#include "Tools/PtHost/PtHostCommands.h"
#include "Tools/PtHost/PtHostError.h"

int main(int argc, char** argv) {
    std::vector<std::string> arguments(argv + 1, argv + argc);
    PtHostCommandLine line;
    try {
        line = ParsePtHostCommandLine(arguments);
    } catch (const PtHostError& error) {
        std::cerr << error.what() << "\n" << PtHostUsage();
        return 2;
    }
    try {
        if (line.command == "info")
            return RunPtHostInfo(line, std::cout);
        if (line.command == "view")
            return RunPtHostView(line, std::cout);
        return RunPtHostProcess(line, std::cout);
    } catch (const std::exception& error) {
        std::cerr << "thrumvane-pthost: " << error.what() << "\n";
        return 1;
    }
}
