/*
 * Asks the C library whether the standard error descriptor is a terminal.
 */
#include "platform/Terminal.h"

#include <unistd.h>

bool standardErrorIsTerminal() {
    return isatty(STDERR_FILENO) == 1;
}
