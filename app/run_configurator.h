#pragma once
// The configurator's start, one place for it: `--restore FILE` answered before anything else
// starts; otherwise the font configuration read on a worker while the rest starts, the folders
// and the settings, the application with its style book and icon, the window with its pages.
// main() runs it, and so do the start-up benchmark's probe and the exit test's probe, so what
// they measure and test is the program's own start.

#include <functional>
#include <string>

namespace tellary {

class TfmMain;

struct TConfiguratorStart {
    // The settings file and the temporary folder; empty: beside the executable or in the user's
    // XDG folders (core/folders.h). A probe started beside test programs keeps its own.
    std::string settingsFile;
    std::string tempFolder;
    // Called with the finished window just before it is shown; the probes watch it from here.
    std::function<void(TfmMain&)> beforeShow;
};

// Runs the configurator until its window closes and returns the event loop's exit code, or,
// for `--restore FILE`, the restore's exit code without opening a window.
// `argc` and `argv` go to QApplication, which takes the toolkit's own options from them.
int RunConfigurator(int& argc, char* argv[], const TConfiguratorStart& start = {});

}  // namespace tellary
