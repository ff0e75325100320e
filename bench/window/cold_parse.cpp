// One parse of a reply file as the window's first parse of it would be: a fresh process, the
// file already read, nlohmann's ordered_json tree built once. Prints the milliseconds it took.

#include <QElapsedTimer>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "core/json.h"

int main(int argc, char** argv) {
    if (argc < 2) return 2;
    std::ifstream in(argv[1], std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    const std::string body = text.str();
    QElapsedTimer timer;
    timer.start();
    const tellary::json::Json parsed = tellary::json::Parse(body);
    const double ms = timer.nsecsElapsed() / 1e6;
    std::printf("%.3f\n", parsed.is_object() ? ms : 0.0);
    return 0;
}
