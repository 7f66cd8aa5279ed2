// The stop request (Ctrl+Break, acted on at the next print), thrown so that the
// program ends through the one path that restores the terminal.
#pragma once

struct StopRequested {};
