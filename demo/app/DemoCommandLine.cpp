/*
 * Turns the demo program's argument list into a DemoCommandLine and supplies the matching usage
 * text. Parsing is one left-to-right pass in which each option consumes the argument after it, and
 * the first problem ends the pass with a DemoCommandLineError, so a caller gets a complete result
 * or none. Options left out keep the defaults of DemoCommandLine.
 */
#include "demo/app/DemoCommandLine.h"

#include "demo/app/QuotedInput.h"
#include <cstdlib>

namespace velmoor::demo {

// The list must not include the program name, since the first element is already read as an
// option.
DemoCommandLine ParseDemoCommandLine(const std::vector<std::string>& arguments)
{
    DemoCommandLine commandLine;
    // Help counts only as the sole argument; next to a valid option such as --workers 2 it ends as
    // an unknown argument.
    if (arguments.size() == 1 && (arguments[0] == "--help" || arguments[0] == "-h")) {
        commandLine.help = true;
        return commandLine;
    }
    bool solverGiven = false;
    bool workersGiven = false;
    for (size_t i = 0; i < arguments.size(); ++i) {
        if (arguments[i] == "--solver") {
            if (i + 1 >= arguments.size()) {
                throw DemoCommandLineError("missing contact solver after --solver (sequential or batched)");
            }
            if (solverGiven) {
                throw DemoCommandLineError("--solver is given twice");
            }
            const std::optional<TContactSolverKind> kind = ContactSolverFromName(arguments[++i]);
            if (!kind) {
                // The index has already moved on to the value, so the message quotes the rejected
                // name and not the option.
                throw DemoCommandLineError("unknown contact solver " + QuoteInput(arguments[i]) + " (sequential or batched)");
            }
            solverGiven = true;
            commandLine.settings.contactSolver = *kind;
            continue;
        }
        if (arguments[i] == "--workers") {
            if (i + 1 >= arguments.size()) {
                throw DemoCommandLineError("missing count after --workers");
            }
            if (workersGiven) {
                throw DemoCommandLineError("--workers is given twice");
            }
            workersGiven = true;
            const std::string& text = arguments[++i];
            char* end = nullptr;
            const long count = std::strtol(text.c_str(), &end, 10);
            // The whole text must be a number: "12x" stops at x and is refused. A value too large
            // for long comes back as LONG_MAX, which the upper limit refuses before the cast to
            // int.
            if (text.empty() || *end != '\0' || count < 1 || count > 256) {
                throw DemoCommandLineError("--workers needs a whole number from 1 to 256, not " + QuoteInput(text));
            }
            commandLine.settings.workerCount = static_cast<int>(count);
            continue;
        }
        if (arguments[i] != "--record") {
            throw DemoCommandLineError("unknown argument " + QuoteInput(arguments[i]));
        }
        // Refusing an empty name lets a non-empty recordPath stand for "already given" below,
        // without a flag of its own.
        if (i + 1 >= arguments.size() || arguments[i + 1].empty()) {
            throw DemoCommandLineError("missing file name after --record");
        }
        if (!commandLine.recordPath.empty()) {
            throw DemoCommandLineError("--record is given twice");
        }
        commandLine.recordPath = arguments[++i];
    }
    return commandLine;
}

std::string DemoUsage()
{
    return "usage: velmoor-demos [--record FILE] [--solver NAME] [--workers N]\n"
           "Opens the demo program's window. Without arguments it reads and writes no files.\n"
           "  --record FILE  also write every input event of the run, numbered by the step that sees\n"
           "                 it, as a script: velmoor-shot --script FILE replays the run headless\n"
           "  --solver NAME  the contact solver of every demo: sequential (the default) or batched\n"
           "                 (faster on stacks; the worlds move differently)\n"
           "  --workers N    let every screen's simulator step with N threads (default 1; the\n"
           "                 pictures and the physics are the same with any count)\n";
}

}  // namespace velmoor::demo
