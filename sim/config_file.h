#pragma once
// The secrets of an installed core (token and administrator PIN) live in a file readable by root
// and the service only, so they never appear on a command line that `ps` shows to every user.

#include <string>
#include <vector>

namespace tellary::sim {

// Reads `path`: lines "name = value", blank lines and "#" comments. The names are "token" and
// "admin-pin"; each becomes the command-line option of the same name, so the file obeys the same
// checks. Throws std::invalid_argument naming the file (and the line) when it cannot be used.
std::vector<std::string> ConfigFileArgs(const std::string& path);

}  // namespace tellary::sim
