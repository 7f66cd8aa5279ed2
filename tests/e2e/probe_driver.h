// The console probe over the pseudo-terminal, for the terminal device's own
// end-to-end tests: started, its first screen recognised, its keys read back.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pty_harness.h"

namespace probe_e2e {

// console_probe with `args` on an 80x25 terminal.
PtyProgram::Options probe(std::vector<std::string> args = {});

// The terminal in raw mode: no echo, no line editing, no signals from keys.
testing::AssertionResult raw(const PtyProgram& p);

// Whether the probe's whole first screen has arrived: its last cell and the
// cursor placed at the end of the frame (a frame may be read in pieces).
bool shows_sample(PtyProgram& p);

// The probe in "keys" mode, drawn and waiting.
void start_keys(PtyProgram& p);

// Row 5 reads "keys: <count> last: <codes>".
bool shows_last_key(PtyProgram& p, int count, const std::string& codes);

}  // namespace probe_e2e
