#pragma once
// The start of the program, once the program folder holds the delivered files.
void Main();
// Removes the program's private copy of the work-table database.
void RemovePrivateWorkFile();
