/*
 * Hands the command line to RunProgram and exits with its result.
 */
#include "desktop/Program.h"

int main(int argc, char** argv) { return desktop::RunProgram(argc, argv); }
