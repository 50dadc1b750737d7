// The keys of the program's window, one line each, as its help overlay lists them; the
// program's --help and the manual show the same text.
#pragma once

constexpr char windowKeysHelp[] = "Space      pause or resume\n"
                                  "Right or . one tick, while paused\n"
                                  "+ or -     double or halve the speed\n"
                                  "R          restart the macro\n"
                                  "F11        full screen on or off\n"
                                  "S          save a PNG beside the macro\n"
                                  "G          start or stop a recording beside the macro\n"
                                  "F1 or ?    this help on or off\n"
                                  "Escape     close\n";
