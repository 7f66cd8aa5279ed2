// The one shared routine for the questions answered by a digit key.
#pragma once

#include <string>

#include "console/text_console.h"

// Waits for one of the keys 1, 2, 3, beeping at every other key.
std::string read_choice_key(TextConsole& console);
