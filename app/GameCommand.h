#pragma once

#include "CommandLine.h"

namespace bb {

// The game itself, in a window or headless, and the engine showcase:
//   bearbrawl [window and data options]          the game
//   bearbrawl --headless ...                     the game without a window, exact 1/60 s frames
//   bearbrawl --input-script FILE                play the script's waits, taps, keys and shots,
//                                                then exit (status 1 when a shot failed)
//   bearbrawl --clock EPOCH                      the wall clock starts at that second and moves
//                                                with the frames
//   bearbrawl --seed N                           both random sources fixed by N
//   bearbrawl --reset-save                       a new game, after a yes on the terminal
//   bearbrawl --showcase [window options]        the engine showcase
// Returns the exit code: 2 for bad arguments or a bad script line.
int runGame(const CommandLine::Parsed& args);

}  // namespace bb
