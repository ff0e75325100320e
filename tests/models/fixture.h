/*
 * FixtureText loads a named fixture as raw bytes, and FixtureData parses that text and returns
 * only the reply's response_data member.
 */
#pragma once
// Reads a reply fixture of tests/fixtures and hands out its "response_data".

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

#include "core/json.h"

namespace tellary::testing {

inline std::string FixtureText(const std::string& name) {
    // Without TELLARY_SOURCE_DIR the path is relative to the working directory.
    const char* root = std::getenv("TELLARY_SOURCE_DIR");
    const std::string path = std::string(root ? root : ".") + "/tests/fixtures/" + name;
    std::ifstream in(path, std::ios::binary);
    // A missing file throws rather than yielding empty text.
    if (!in) throw std::runtime_error("missing fixture " + path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

inline json::Json FixtureData(const std::string& name) {
    return json::Parse(FixtureText(name)).at("response_data");
}

}  // namespace tellary::testing
