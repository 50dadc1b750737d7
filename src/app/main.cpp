/*
 * Parses the command line, which may end the run at once with its own exit code, then runs either
 * the check or the program.
 */
#include "app/Check.h"
#include "app/CommandLine.h"
#include "app/Run.h"

int main(int argc, char** argv) {
    Options options;
    if (const auto exitCode = parseCommandLine(argc, argv, options)) {
        return *exitCode;
    }
    return options.check ? runCheck(options) : runZelmora(options);
}
