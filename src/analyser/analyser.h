// kestrima.prg: a position analyser for learning the game. It asks for a
// position, shows it in binary with the game's own evaluation, and then takes
// another position or a change of one number of this one.
#pragma once

#include "console/text_console.h"

// Runs until the person chooses the end at the question after an analysis.
void run_analyser(TextConsole& con);
