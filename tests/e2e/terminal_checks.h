// The checks every end-to-end test makes of a program's ending: the terminal
// given back as it was, and the exit status.
#pragma once

#include <gtest/gtest.h>

#include "pty_harness.h"

// The terminal as it was before the program: its mode, the cursor shown, the
// main screen (left by its sequence).
testing::AssertionResult restored(const PtyProgram& p);

// The program ends within `timeout` by exit(`code`), the terminal restored.
testing::AssertionResult ends_restored(PtyProgram& p, int code = 0,
                                       PtyProgram::Timeout timeout = PtyProgram::DEFAULT_TIMEOUT);
