#pragma once
// Where the configurator keeps its files, and quiet file helpers that never raise.

#include <string>

namespace tellary {

struct AppPaths {
    std::string programFolder;  // with a trailing separator
    std::string tempFolder;     // programFolder + "tmp/" or the XDG cache place
    std::string settingsFile;   // programFolder + "settings.config" or the XDG config place
    bool portable = true;       // true when the program folder itself is used
};

// The folder of the executable when it is writable and not an installed layout (data under
// bin/../share/tellary); otherwise $XDG_CONFIG_HOME/tellary/ for the settings and
// $XDG_CACHE_HOME/tellary/tmp/ for the temporary files.
AppPaths ResolveAppPaths(const std::string& executablePath);

// The configurator's own database (journal of documents, goods catalog):
// $XDG_DATA_HOME/tellary/tellary.db (default ~/.local/share/tellary/). Always the user's data
// folder, also for a program run from a writable folder: the journal outlives any build tree.
std::string LocalDatabaseFile();

// Creates the temporary folder if missing and empties it (files only; subfolders stay).
void PrepareTempFolder(const std::string& folder);

void CreateFolderIfMissing(const std::string& folder);
void ClearFolder(const std::string& folder);
void DeleteFileQuietly(const std::string& path);

// Writes `data` to `path` through a temporary file in the same folder and a rename, with the
// given permissions; returns false (and leaves any previous file intact) on any error.
bool WriteFileAtomically(const std::string& path, const std::string& data, unsigned mode = 0600);

}  // namespace tellary
