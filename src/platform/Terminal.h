// What the program knows of the terminal it was started from.
#pragma once

// Whether standard error goes to a terminal, where a line may be rewritten in place.
bool standardErrorIsTerminal();
