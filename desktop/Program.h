#pragma once
// The desktop program from its command line to its exit code; main only calls it.
namespace desktop {

// Runs the program and ends it in a fixed order. The result is the process's
// exit code: 0 after a normal end, non-zero when the program could not start
// or ended after reporting a failure.
int RunProgram(int argc, char** argv);

}  // namespace desktop
