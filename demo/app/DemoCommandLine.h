#pragma once

#include <stdexcept>
#include <string>
#include <vector>

#include "demo/shell/TSimulatorSettings.h"

namespace velmoor::demo {

// A command line the program does not take; what() says which argument and why.
class DemoCommandLineError : public std::runtime_error {
public:
    explicit DemoCommandLineError(const std::string& message) : std::runtime_error(message) {}
};

// What velmoor-demos is asked to do. Without arguments it runs as always and touches no file.
struct DemoCommandLine {
    bool help = false;        // --help: print the usage and stop
    std::string recordPath;   // --record FILE: write the run's input there as a script
    TSimulatorSettings settings;  // --solver NAME, --workers N: what every screen's simulator is given

    bool operator==(const DemoCommandLine&) const = default;
};

// Parses the arguments (without the program name); throws DemoCommandLineError.
DemoCommandLine ParseDemoCommandLine(const std::vector<std::string>& arguments);

std::string DemoUsage();

}  // namespace velmoor::demo
