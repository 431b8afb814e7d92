/*
 * Keeps the exit code, which EndAfterFailure sets to 1 before it calls ui::End.
 */
#include "shell/ProgramEnd.h"

#include "platform/ui/Dialogs.h"

namespace {

int& ExitCode() {
    static int code = 0;
    return code;
}

}  // namespace

void EndAfterFailure() {
    ExitCode() = 1;
    ui::End();
}

int ProgramExitCode() { return ExitCode(); }

void ResetProgramExitCode() { ExitCode() = 0; }
