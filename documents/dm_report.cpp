/*
 * Gives the document data module its output step. Each Build method fills the module's data
 * through a Fill operation, which returns a template name, and passes that name to Export. Export
 * picks the file path, draws and writes the image, and records the outcome in lastExportOk_. Paint
 * and Draw render the same filled data without writing anything. A TemplateError from a damaged
 * built-in template is caught in all three, and becomes a false flag, a null image or an empty
 * drawn document.
 */
#include "documents/dm_report.h"

#include "core/datetime.h"
#include "documents/document_export.h"
#include "documents/log.h"
#include "documents/template_store.h"

namespace tellary {

TdmReport::TdmReport(std::string tempFolder) : tempFolder_(std::move(tempFolder)) {}

std::string TdmReport::Export(const std::string& templateName) {
    // The path is fixed before any work, so Build returns it even when nothing is written. Without
    // an output path, the file is named after the current second.
    const std::string path =
        outputPath_.empty() ? documents::DocumentFileName(tempFolder_, Now()) : outputPath_;
    // Reset first, so a failed or thrown Build never reports the previous Build's success.
    lastExportOk_ = false;
    try {
        const documents::TReportTemplate& report = documents::BuiltInTemplate(templateName);
        // The designed page is written through ExportDocument. Any other paper is drawn for that
        // paper, and only its image is saved.
        lastExportOk_ = paper_ == documents::TPaper::Designed
                            ? documents::ExportDocument(report, Data(), path)
                            : documents::SaveDocumentImage(
                                  documents::DrawDocument(report, Data(), paper_).image, path);
    } catch (const documents::TemplateError& error) {
        // Only TemplateError is caught here. The flag stays false and the path is still returned.
        qCWarning(lcDocuments) << "template" << templateName.c_str()
                               << "is damaged:" << error.what();
        lastExportOk_ = false;
    }
    return path;
}

QImage TdmReport::Paint(const std::string& templateName) const {
    try {
        return documents::PaintDocument(documents::BuiltInTemplate(templateName), Data());
    } catch (const documents::TemplateError& error) {
        qCWarning(lcDocuments) << "template" << templateName.c_str()
                               << "is damaged:" << error.what();
        return {};
    }
}

documents::TDrawnDocument TdmReport::Draw(const std::string& templateName,
                                          documents::TPaper paper) const {
    try {
        return documents::DrawDocument(documents::BuiltInTemplate(templateName), Data(), paper);
    } catch (const documents::TemplateError&) {
        // Unlike Paint, this gives an empty result without logging the damaged template.
        return {};
    }
}

std::string TdmReport::BuildTicket(const TExtendedTicketResponse& Response,
                                   const proto::message::TRequest& Request,
                                   const TRegInfo& Reg_Info, const TVATCertificate& Vat_Certificate,
                                   const std::string& ClientID,
                                   const std::string& AdvertisingText) {
    // Fill runs first and names the template; Export then reads the data it filled.
    return Export(
        FillTicket(Response, Request, Reg_Info, Vat_Certificate, ClientID, AdvertisingText));
}

std::string TdmReport::BuildCustomReport(const proto::report::TZXReport& report,
                                         const TRegInfo& Reg_Info,
                                         proto::report::TReportTypeEnum ReportType) {
    return Export(FillCustomReport(report, Reg_Info, ReportType));
}

std::string TdmReport::BuildZXReport(const proto::report::TZXReport& report,
                                     proto::report::TReportTypeEnum ReportType,
                                     const TRegInfo& Reg_Info) {
    return Export(FillZXReport(report, ReportType, Reg_Info));
}

std::string TdmReport::BuildMoneyPlacementReport(
    const proto::report::TMoneyPlacementRequest& report, const TRegInfo& Reg_Info,
    proto::report::TMoneyPlacementEnum MoneyPlacement) {
    return Export(FillMoneyPlacementReport(report, Reg_Info, MoneyPlacement));
}

}  // namespace tellary
