// tellary-render: renders a fiscal document from a saved reply, headless, and prints the path
// of the picture. Support staff reprint receipts and reports with it; tests and benchmarks
// drive the renderer through it.
//
//   tellary-render receipt REPLY.json [--client-id BIN] [--ad TEXT] [--paper P] [-o OUT]
//   tellary-render report REPLY.json [--paper P] [-o OUT]
//   tellary-render deposit|withdrawal REPLY.json [--paper P] [-o OUT]
//
// REPLY.json is a whole reply envelope or its response_data. --paper 58 or 80 lays the document
// out for a roll of that width at 203 dpi, A4 (the default) is the designed 150-dpi page. OUT
// ending in ".png" is written as PNG, anything else as BMP; without -o the picture goes to the
// temporary folder. Exit status: 0 written, 1 the document could not be painted, 2 bad
// arguments or bad input.

#include <QByteArray>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QtGlobal>
#include <cstdio>
#include <fstream>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/folders.h"
#include "core/json.h"
#include "documents/dm_report.h"
#include "documents/model/paper.h"
#include "fiscal/extended_response.h"
#include "fiscal/proto_message.h"

namespace {

using namespace tellary;

class BadInput : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

constexpr const char* kUsage =
    "usage: tellary-render receipt REPLY.json [--client-id BIN] [--ad TEXT] [--paper 58|80|A4] "
    "[-o OUT] | report REPLY.json [--paper 58|80|A4] [-o OUT] | deposit|withdrawal REPLY.json "
    "[--paper 58|80|A4] [-o OUT]";

struct Options {
    std::string kind;
    std::string replyPath;
    std::optional<std::string> clientId;
    std::string ad;
    std::string out;
    documents::TPaper paper = documents::TPaper::Designed;
};

Options ParseArguments(const std::vector<std::string>& args) {
    if (args.size() < 2) throw BadInput(kUsage);
    Options o;
    o.kind = args[0];
    o.replyPath = args[1];
    if (o.kind != "receipt" && o.kind != "report" && o.kind != "deposit" && o.kind != "withdrawal")
        throw BadInput("unknown document \"" + o.kind + "\"; " + kUsage);
    for (std::size_t i = 2; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (i + 1 >= args.size()) throw BadInput("option " + a + " needs a value; " + kUsage);
        const std::string& value = args[++i];
        if (a == "-o") {
            o.out = value;
        } else if (a == "--paper") {
            const auto paper = documents::PaperFromName(value);
            if (!paper) throw BadInput("unknown paper \"" + value + "\"; " + kUsage);
            o.paper = *paper;
        } else if (a == "--client-id" && o.kind == "receipt") {
            o.clientId = value;
        } else if (a == "--ad" && o.kind == "receipt") {
            o.ad = value;
        } else {
            throw BadInput("unknown option " + a + " for " + o.kind + "; " + kUsage);
        }
    }
    return o;
}

// The response_data object of the reply, whether the file holds the envelope or only it.
json::Json ReadReply(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) throw BadInput("cannot read " + path);
    std::stringstream text;
    text << file.rdbuf();
    if (file.bad()) throw BadInput("cannot read " + path);
    json::Json root;
    try {
        root = json::Parse(text.str());
    } catch (const json::ParseError& e) {
        throw BadInput(path + " is not JSON: " + e.what());
    }
    if (!root.is_object()) throw BadInput(path + " holds no reply object");
    if (const json::Json* data = json::Find(root, "response_data")) {
        std::int64_t code = 0;
        json::Get(root, "response_code", code);
        if (code != 0)
            throw BadInput(path + " is an error reply (response_code " + std::to_string(code) +
                           ")");
        if (!data->is_object()) throw BadInput(path + ": response_data is not an object");
        return *data;
    }
    return root;
}

void RequireBody(const TExtendedResponse& reply, const std::string& path) {
    if (!reply.body.is_object()) throw BadInput(path + " has no document in its body");
}

std::string Render(TdmReport& report, const Options& o) {
    const json::Json data = ReadReply(o.replyPath);
    if (o.kind == "receipt") {
        const auto reply = TExtendedTicketResponse::FromJSON(data);
        RequireBody(reply, o.replyPath);
        proto::message::TRequest request;
        request.set_command(proto::message::TCommandTypeEnum::COMMAND_TICKET);
        request.set_ticket(reply.Ticket());
        // A reprint shows the buyer the core registered unless told otherwise.
        const std::string bin =
            o.clientId ? *o.clientId : request.ticket.extension_options.customer_iin_or_bin;
        return report.BuildTicket(reply, request, reply.reg_info, reply.vat_certificate, bin, o.ad);
    }
    if (o.kind == "report") {
        const auto reply = TExtendedReportResponse::FromJSON(data);
        RequireBody(reply, o.replyPath);
        using proto::report::TReportTypeEnum;
        const auto type = static_cast<TReportTypeEnum>(reply.report_type);
        switch (type) {
            case TReportTypeEnum::REPORT_Z:
            case TReportTypeEnum::REPORT_X:
                return report.BuildZXReport(reply.Report(), type, reply.reg_info);
            case TReportTypeEnum::REPORT_SECTIONS:
            case TReportTypeEnum::REPORT_OPERATORS:
                return report.BuildCustomReport(reply.Report(), reply.reg_info, type);
        }
        throw BadInput(o.replyPath + ": unknown report_type " + std::to_string(reply.report_type));
    }
    const auto reply = TExtendedResponse::FromJSON(data);
    RequireBody(reply, o.replyPath);
    using proto::report::TMoneyPlacementEnum;
    return report.BuildMoneyPlacementReport(
        reply.BodyAs<proto::report::TMoneyPlacementRequest>(), reply.reg_info,
        o.kind == "deposit" ? TMoneyPlacementEnum::MONEY_PLACEMENT_DEPOSIT
                            : TMoneyPlacementEnum::MONEY_PLACEMENT_WITHDRAWAL);
}

}  // namespace

int main(int argc, char** argv) {
    // Rendering needs fonts but no screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen"));
    // Scripts read stderr: it carries our one line, not the toolkit's environment notes.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    QGuiApplication app(argc, argv);

    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
    try {
        const Options options = ParseArguments(args);
        std::string folder;
        if (options.out.empty()) {
            folder =
                ResolveAppPaths(QCoreApplication::applicationFilePath().toStdString()).tempFolder;
            CreateFolderIfMissing(folder);
        }
        TdmReport report(folder);
        if (!options.out.empty()) report.SetOutputPath(options.out);
        report.SetPaper(options.paper);
        const std::string path = Render(report, options);
        if (!report.LastExportSucceeded()) {
            std::fprintf(stderr, "tellary-render: the document could not be painted to %s\n",
                         path.c_str());
            return 1;
        }
        std::printf("%s\n", path.c_str());
        return 0;
    } catch (const BadInput& e) {
        std::fprintf(stderr, "tellary-render: %s\n", e.what());
    } catch (const json::ReadError& e) {
        std::fprintf(stderr, "tellary-render: the reply does not fit the document: %s\n", e.what());
    } catch (const proto::ConversionError& e) {
        std::fprintf(stderr, "tellary-render: the reply holds a date that does not exist: %s\n",
                     e.what());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "tellary-render: bad input: %s\n", e.what());
    }
    return 2;
}
