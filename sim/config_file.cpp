/*
 * Turns a small settings file into command-line arguments. Each line that is not blank and not a
 * comment must read "name = value", with a name from kNames. That line yields the pair "--name"
 * and the trimmed value, so the caller can feed them to the same option parser.
 */
#include "sim/config_file.h"

#include <array>
#include <fstream>
#include <stdexcept>
#include <string_view>

namespace tellary::sim {
namespace {

std::string Trim(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(" \t\r");
    // last cannot be npos here, because first already found a character that is not a space; for
    // example, " ab " yields "ab".
    return std::string(text.substr(first, last - first + 1));
}

constexpr std::array<std::string_view, 2> kNames = {"token", "admin-pin"};

}  // namespace

std::vector<std::string> ConfigFileArgs(const std::string& path) {
    std::ifstream in(path);
    if (!in) throw std::invalid_argument("--config: cannot read " + path);
    std::vector<std::string> args;
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        const std::string text = Trim(line);
        if (text.empty() || text.front() == '#') continue;
        const auto where = path + ":" + std::to_string(number) + ": ";
        // Only the first '=' splits the line, so a value may itself contain '='. For example,
        // "token = a=b" gives "--token" and "a=b".
        const auto equals = text.find('=');
        if (equals == std::string::npos)
            throw std::invalid_argument(where + "expected name = value");
        const std::string name = Trim(std::string_view(text).substr(0, equals));
        bool known = false;
        for (const std::string_view n : kNames) known = known || name == n;
        if (!known) throw std::invalid_argument(where + "unknown name " + name);
        args.push_back("--" + name);
        args.push_back(Trim(std::string_view(text).substr(equals + 1)));
    }
    // When getline stops at end of file it sets failbit, not badbit, so only a real read error
    // reaches this throw.
    if (in.bad()) throw std::invalid_argument("--config: cannot read " + path);
    return args;
}

}  // namespace tellary::sim
