// velmoor-shot: runs the demo program headless from a script of input events and writes
// screenshots. See ShotUsage() (velmoor-shot --help) and the README.
#include <cstdio>
#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "tools/shot/ShotScript.h"

int main(int argc, char** argv)
{
    std::vector<std::string> arguments(argv + 1, argv + argc);
    if (arguments.size() == 1 && (arguments[0] == "--help" || arguments[0] == "-h")) {
        std::cout << velmoor::shot::ShotUsage();
        return 0;
    }
    velmoor::shot::ShotScript script;
    try {
        script = velmoor::shot::ParseShotArguments(arguments);
    } catch (const velmoor::shot::ShotArgumentError& error) {
        std::cerr << "velmoor-shot: " << error.what() << "\n" << velmoor::shot::ShotUsage();
        return 2;
    }
    try {
        return velmoor::shot::RunShotScript(script, std::cout, std::cerr);
    } catch (const std::exception& error) {
        std::cerr << "velmoor-shot: " << error.what() << "\n";
        return 1;
    }
}
