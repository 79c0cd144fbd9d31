// velmoor-soak: the demo program under seeded random input, through the headless runner.
//   velmoor-soak [--seed N] [--rounds N] [--steps-per-visit N] [--report-every N] [--shot-every N DIR]
// Prints one line of figures; exits 1 when a body went non-finite or the run did not finish.
#include <cstdlib>
#include <iostream>
#include <string>

#include "tools/soak/SoakRun.h"

int main(int argc, char** argv)
{
    velmoor::soak::SoakOptions options;
    for (int i = 1; i < argc; ++i) {
        const std::string name = argv[i];
        if (i + 1 >= argc) {
            std::cerr << "velmoor-soak: " << name << " needs a value\n";
            return 2;
        }
        if (name == "--shot-every" && i + 2 < argc) {
            options.shotEvery = std::atoi(argv[++i]);
            options.shotDirectory = argv[++i];
            continue;
        }
        char* end = nullptr;
        const long value = std::strtol(argv[++i], &end, 10);
        if (*end != '\0' || value < 0) {
            std::cerr << "velmoor-soak: " << name << " takes a whole number, not " << argv[i] << "\n";
            return 2;
        }
        if (name == "--seed") {
            options.seed = static_cast<uint32_t>(value);
        } else if (name == "--rounds") {
            options.rounds = static_cast<int32_t>(value);
        } else if (name == "--steps-per-visit") {
            options.stepsPerVisit = static_cast<int32_t>(value);
        } else if (name == "--report-every") {
            options.reportEvery = static_cast<int32_t>(value);
        } else {
            std::cerr << "velmoor-soak: unknown argument " << name << "\n";
            return 2;
        }
    }
    const velmoor::soak::SoakReport report = velmoor::soak::RunSoak(options, &std::cerr);
    velmoor::soak::WriteSoakReport(report, std::cout);
    return report.nonFiniteBodies == 0 && !report.quitEarly ? 0 : 1;
}
