#pragma once
// Where this run renders its documents: the program's temporary folder, fixed for the run. The
// pages that render a receipt, a report or a slip write it here and hand the path to the viewer.

#include <string>

namespace tellary {

// The temporary folder, with a trailing separator, created when missing. Unless
// SetDocumentFolder chose another, it is resolved from the running executable exactly as
// start-up resolves (and empties) it.
std::string DocumentFolder();

// Keeps this process's documents elsewhere: test programs started side by side from one build
// folder would otherwise share one temporary folder and file names made of the time.
void SetDocumentFolder(std::string folder);

}  // namespace tellary
