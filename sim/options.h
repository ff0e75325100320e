#pragma once
// Command-line options of tellary-core-sim.

#include <optional>
#include <string>
#include <vector>

#include "sim/faults.h"

namespace tellary::sim {

enum class Seed { None, Demo, Empty };

struct Options {
    std::string listen = "127.0.0.1";
    int port = 8080;
    std::string db = "tellary-core.db";
    std::string token = "kiwa";
    std::string adminPin = "1234";
    Seed seed = Seed::None;
    bool offline = false;
    std::string tlsCert;
    std::string tlsKey;
    std::vector<Fault> faults;  // --fault, in the order given
    bool help = false;
    bool version = false;
};

// Throws std::invalid_argument with a message fit for the user. "--config FILE" reads the token
// and the administrator PIN from FILE (sim/config_file.h).
Options ParseOptions(const std::vector<std::string>& commandLine);

std::string UsageText();

// A PIN is 4 to 8 decimal digits.
bool IsValidPin(const std::string& pin);

}  // namespace tellary::sim
