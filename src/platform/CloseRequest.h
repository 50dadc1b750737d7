// Closing the program from outside its loop, as its icon would be closed: a signal handler asks,
// the loop looks between ticks.
#pragma once

void requestClose();
bool closeWanted();
