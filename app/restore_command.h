#pragma once
// `tellary-config --restore FILE`: a backup of the local database put back in place, checked
// first, answered on the terminal.

namespace tellary {

// Restores `file` over the local database and prints what happened; returns the exit code
// (0 restored, 1 refused or failed).
int RestoreFromTerminal(const char* file);

}  // namespace tellary
