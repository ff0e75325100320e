/*
 * Turns command-line words into an Options value. It starts from the struct's defaults and
 * overwrites a field each time its option appears, so a repeated option keeps its last value,
 * while each --fault adds one more entry. Every value is checked as soon as it is read, and the
 * first bad word throws std::invalid_argument. The rule that the certificate and key come together
 * is checked only after every word has been read, including words spliced in from a config file.
 */
#include "sim/options.h"

#include <algorithm>
#include <charconv>
#include <stdexcept>

#include "sim/config_file.h"

namespace tellary::sim {

// The length test comes first, so "" and "123" fail, "0123" passes, and "12a4" fails on its
// letter.
bool IsValidPin(const std::string& pin) {
    return pin.size() >= 4 && pin.size() <= 8 &&
           std::all_of(pin.begin(), pin.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::string UsageText() {
    return "usage: tellary-core-sim [--listen 127.0.0.1] [--port 8080] [--db FILE] [--token kiwa]\n"
           "                        [--admin-pin PIN] [--seed demo|empty] [--offline]\n"
           "                        [--tls-cert FILE --tls-key FILE] [--config FILE]\n"
           "                        [--fault drop-reply=COMMAND[:N]]\n"
           "                        [--fault delay-reply=COMMAND:MS[:N]] [--version] [--help]\n";
}

Options ParseOptions(const std::vector<std::string>& commandLine) {
    // --config splices the file's options in at its place, so later options override them.
    std::vector<std::string> args = commandLine;
    Options o;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // The helper moves i onto the value, so the loop's own ++i then steps past it. It throws
        // when the option is the last word. Both a and the value it returns are references into
        // args, and the --config branch grows args, so any use of them there must come before the
        // insert.
        auto value = [&]() -> const std::string& {
            if (i + 1 >= args.size()) throw std::invalid_argument(a + " needs a value");
            return args[++i];
        };
        if (a == "--listen") {
            o.listen = value();
        } else if (a == "--port") {
            const std::string& v = value();
            int port = -1;
            // The port must be the whole word: "80x" fails the end check, "-1" parses but fails
            // the range check, and "" reports an error. Port 0 is accepted.
            const auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), port);
            if (ec != std::errc{} || end != v.data() + v.size() || port < 0 || port > 65535)
                throw std::invalid_argument("--port needs a number from 0 to 65535");
            o.port = port;
        } else if (a == "--db") {
            o.db = value();
        } else if (a == "--token") {
            o.token = value();
            // An empty value can still arrive as an explicit "" argument or from a config file, so
            // it is checked after the assignment.
            if (o.token.empty()) throw std::invalid_argument("--token may not be empty");
        } else if (a == "--admin-pin") {
            o.adminPin = value();
            if (!IsValidPin(o.adminPin))
                throw std::invalid_argument("--admin-pin needs 4 to 8 digits");
        } else if (a == "--seed") {
            const std::string& v = value();
            if (v == "demo") {
                o.seed = Seed::Demo;
            } else if (v == "empty") {
                o.seed = Seed::Empty;
            } else {
                throw std::invalid_argument("--seed is demo or empty");
            }
        } else if (a == "--offline") {
            o.offline = true;
        } else if (a == "--tls-cert") {
            o.tlsCert = value();
        } else if (a == "--tls-key") {
            o.tlsKey = value();
        } else if (a == "--fault") {
            o.faults.push_back(ParseFault(value()));
        } else if (a == "--config") {
            const std::vector<std::string> fromFile = ConfigFileArgs(value());
            // The file's words go right after the --config value, so the loop reads them next,
            // before the rest of the command line.
            args.insert(args.begin() + static_cast<std::ptrdiff_t>(i) + 1, fromFile.begin(),
                        fromFile.end());
        } else if (a == "--version") {
            o.version = true;
        } else if (a == "--help" || a == "-h") {
            o.help = true;
        } else {
            throw std::invalid_argument("unknown option " + a);
        }
    }
    // A certificate without a key, or a key without a certificate, is rejected. When both are
    // empty, no TLS files are set.
    if (o.tlsCert.empty() != o.tlsKey.empty())
        throw std::invalid_argument("--tls-cert and --tls-key go together");
    return o;
}

}  // namespace tellary::sim
