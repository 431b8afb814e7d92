#pragma once
// How the program ends after a failure it has reported, and the exit code
// that leaves behind; apart from the start so that any window may end it.

// Ends the program after a failure it has reported (a critical message at
// start, settings it cannot work with): the process then exits non-zero.
void EndAfterFailure();
// 0, or the exit code of the failure that ended the program.
int ProgramExitCode();
// A new start has no failure yet.
void ResetProgramExitCode();
