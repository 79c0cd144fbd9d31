// velmoor-demos: the demonstration program. Its only option records the run (see DemoUsage()).
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "demo/app/DemoApplication.h"

// The exit status is 2 for a bad command line, 0 after help, 1 when the run throws a standard
// exception, and otherwise whatever RunApplication returns.
int main(int argc, char** argv)
{
    velmoor::demo::DemoCommandLine commandLine;
    try {
        // Starts at argv + 1 because argv[0] holds the program's name.
        commandLine = velmoor::demo::ParseDemoCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const velmoor::demo::DemoCommandLineError& error) {
        std::fprintf(stderr, "velmoor-demos: %s\n%s", error.what(), velmoor::demo::DemoUsage().c_str());
        return 2;
    }
    // Requested help is a success and goes to stdout, while the usage after an error goes to
    // stderr.
    if (commandLine.help) {
        std::fputs(velmoor::demo::DemoUsage().c_str(), stdout);
        return 0;
    }
    try {
        return velmoor::demo::RunApplication(commandLine);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "velmoor-demos: %s\n", error.what());
        return 1;
    }
}
