// The configurator: --version and --help answer on the terminal, anything else starts the window
// (app/run_configurator.h). The run ends when the window closes; nothing is saved on exit
// because every change is written at once.

#include <cstdio>
#include <optional>
#include <string_view>

#include "app/run_configurator.h"

namespace {

constexpr const char* kUsage =
    "usage: tellary-config [--version] [--help]\n"
    "\n"
    "The desktop configurator of a Tellary core: cash boxes, operators, receipts and reports.\n"
    "It keeps settings.config beside the program when that folder is writable, otherwise in\n"
    "$XDG_CONFIG_HOME/tellary/ (~/.config/tellary/). The toolkit's own options (-platform,\n"
    "-style, ...) are passed on to it. QT_LOGGING_RULES=tellary.fonts.info=true lists the font\n"
    "files it loads.\n";

// --version and --help answer on the terminal before the toolkit starts, so they need no
// display.
std::optional<int> AnswerOnTerminal(int argc, char* argv[]) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--version") {
            std::printf("tellary-config %s\n", TELLARY_VERSION);
            return 0;
        }
        if (arg == "--help" || arg == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        }
    }
    return std::nullopt;
}

}  // namespace

int main(int argc, char* argv[]) {
    if (const std::optional<int> status = AnswerOnTerminal(argc, argv)) return *status;
    return tellary::RunConfigurator(argc, argv);
}
