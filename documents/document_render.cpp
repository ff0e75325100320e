/*
 * Turns a stored fiscal reply into a picture. Fill reads the reply by document kind and fills a
 * data module, which returns the name of its template. The module, or the export functions, then
 * draw it for the requested paper. A copy needs its data marked, so it is drawn from a copy of the
 * module's data rather than through the module. RenderDocumentFile keeps the drawn image, band
 * tops, source and options together, and writes the image into a folder only when drawing
 * succeeded.
 */
#include "documents/document_render.h"

#include <QSaveFile>
#include <QString>

#include "core/datetime.h"
#include "core/folders.h"
#include "core/json.h"
#include "documents/dm_report.h"
#include "documents/document_export.h"
#include "documents/template_store.h"
#include "fiscal/document_listing.h"
#include "fiscal/extended_response.h"
#include "fiscal/proto_message.h"

namespace tellary::documents {
namespace {

using proto::report::TMoneyPlacementEnum;
using proto::report::TReportTypeEnum;

// Fills `module` for the document; the name of its template.
std::string Fill(TdmReport& module, const TDocumentSource& source) {
    // Every kind below reads its reply from the "response_data" member of this data.
    const json::Json data = ReplyData(source.reply);
    switch (source.kind) {
        case TDocumentKind::Receipt: {
            const auto reply = TExtendedTicketResponse::FromJSON(data, "response_data");
            // FillTicket takes a request beside the reply, so one is rebuilt here from the reply's
            // own ticket.
            proto::message::TRequest request;
            request.set_command(proto::message::TCommandTypeEnum::COMMAND_TICKET);
            request.set_ticket(reply.Ticket());
            return module.FillTicket(reply, request, reply.reg_info, reply.vat_certificate,
                                     source.clientId, source.advertisingText);
        }
        case TDocumentKind::XReport:
        case TDocumentKind::ZReport:
        case TDocumentKind::SectionsReport:
        case TDocumentKind::OperatorsReport: {
            const auto reply = TExtendedReportResponse::FromJSON(data, "response_data");
            const auto type = static_cast<TReportTypeEnum>(reply.report_type);
            // The reply must be the report that was asked for. A report type ReportKind does not
            // know gives nullopt, which also fails this check.
            if (ReportKind(reply.report_type) != source.kind)
                throw json::ReadError("response_data.report_type", "not the report asked for");
            // X and Z reports share one filler; the sections and operators reports go through the
            // custom one.
            if (type == TReportTypeEnum::REPORT_X || type == TReportTypeEnum::REPORT_Z)
                return module.FillZXReport(reply.Report(), type, reply.reg_info);
            return module.FillCustomReport(reply.Report(), reply.reg_info, type);
        }
        case TDocumentKind::Deposit:
        case TDocumentKind::Withdrawal: {
            const auto reply = TExtendedResponse::FromJSON(data, "response_data");
            // The slip names the operation that was asked for, whatever the reply's body says.
            return module.FillMoneyPlacementReport(
                reply.BodyAs<proto::report::TMoneyPlacementRequest>(), reply.reg_info,
                source.kind == TDocumentKind::Deposit
                    ? TMoneyPlacementEnum::MONEY_PLACEMENT_DEPOSIT
                    : TMoneyPlacementEnum::MONEY_PLACEMENT_WITHDRAWAL);
        }
    }
    // Reached only for a kind value outside those handled above.
    throw json::ReadError("", "unknown document");
}

}  // namespace

// Report types other than the four below give nullopt.
std::optional<TDocumentKind> ReportKind(int reportType) {
    switch (static_cast<TReportTypeEnum>(reportType)) {
        case TReportTypeEnum::REPORT_X:
            return TDocumentKind::XReport;
        case TReportTypeEnum::REPORT_Z:
            return TDocumentKind::ZReport;
        case TReportTypeEnum::REPORT_SECTIONS:
            return TDocumentKind::SectionsReport;
        case TReportTypeEnum::REPORT_OPERATORS:
            return TDocumentKind::OperatorsReport;
    }
    return std::nullopt;
}

QImage RenderDocument(const TDocumentSource& source, const TRenderOptions& options) {
    // Keeps only the image; the band tops are dropped.
    return DrawDocument(source, options).image;
}

namespace {

// The filled data of `source`, marked as a copy when the options ask for one.
TReportData CopyData(const TdmReport& module, const TRenderOptions& options) {
    TReportData data = module.Data();
    data.copy = options.copy;
    return data;
}

}  // namespace

TDrawnDocument DrawDocument(const TDocumentSource& source, const TRenderOptions& options) {
    // An empty temporary folder, since this module only fills and draws and never exports.
    TdmReport module{std::string()};
    // A ReadError from reading the reply is not caught here and reaches the caller.
    const std::string templateName = Fill(module, source);
    // Without a copy, the module draws its own data and turns a damaged template into an empty
    // result.
    if (!options.copy) return module.Draw(templateName, options.paper);
    try {
        // The copy flag lives in the data, so the data is copied, marked, and drawn directly. The
        // TemplateError that BuiltInTemplate can throw is caught here.
        return DrawDocument(BuiltInTemplate(templateName), CopyData(module, options),
                            options.paper);
    } catch (const TemplateError&) {
        return {};
    }
}

TLayout LayOutDocument(const TDocumentSource& source, const TRenderOptions& options) {
    TdmReport module{std::string()};
    const std::string templateName = Fill(module, source);
    // Unlike DrawDocument, nothing is caught: a ReadError from Fill and a TemplateError from the
    // template or the layout both reach the caller.
    return LayOutFor(BuiltInTemplate(templateName), CopyData(module, options), options.paper);
}

TRenderedDocument RenderDocumentFile(TDocumentSource source, const std::string& folder,
                                     const TRenderOptions& options) {
    TRenderedDocument rendered;
    TDrawnDocument drawn = DrawDocument(source, options);
    rendered.image = std::move(drawn.image);
    rendered.bandTops = std::move(drawn.bandTops);
    rendered.source = std::move(source);
    rendered.options = options;
    // When drawing failed, the result carries no path, and no folder is created.
    if (rendered.image.isNull()) return rendered;
    CreateFolderIfMissing(folder);
    // Named after the current second, so two documents rendered within one second share a file and
    // the later one replaces the earlier.
    const std::string path = DocumentFileName(folder, Now());
    // The path stays empty when the write fails, which tells the caller no file exists.
    if (SaveDocumentImage(rendered.image, path)) rendered.path = path;
    return rendered;
}

}  // namespace tellary::documents
