// The configurator: --version and --help answer on the terminal, anything else goes to the one
// start (app/run_configurator.h), which puts a backup back for --restore and otherwise opens the
// window. The run ends when the window closes; nothing is saved on exit because every change is
// written at once.

#include <cstdio>
#include <optional>
#include <string_view>

#include "app/run_configurator.h"

namespace {

constexpr const char* kUsage =
    "usage: tellary-config [--version] [--help] [--restore FILE]\n"
    "\n"
    "The desktop configurator of a Tellary core: cash boxes, operators, receipts and reports.\n"
    "It keeps settings.config beside the program when that folder is writable, otherwise in\n"
    "$XDG_CONFIG_HOME/tellary/ (~/.config/tellary/). The toolkit's own options (-platform,\n"
    "-style, ...) are passed on to it. QT_LOGGING_RULES=tellary.fonts.info=true lists the font\n"
    "files it loads.\n"
    "\n"
    "The journal of documents and the goods catalog live in $XDG_DATA_HOME/tellary/tellary.db\n"
    "(~/.local/share/tellary/); a copy is kept once a day in backups/ beside it, the last seven.\n"
    "--restore FILE puts such a copy back, after checking it, and keeps the database it\n"
    "replaces beside it as tellary.db.before-restore-<date-time>. Close every configurator\n"
    "window first: the restore refuses while one has the database open.\n";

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
