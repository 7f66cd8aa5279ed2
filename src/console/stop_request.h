// The stop request (Ctrl+Break): thrown at the next print so that the program
// ends through the one path that restores the terminal.
#pragma once

struct StopRequested {};
