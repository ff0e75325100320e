#pragma once
// The document data module: fills its tables and variables for one document, then paints the
// document's template into "yyyymmddhhnnss.bmp" in the temporary folder and returns that path.
// One module per document. If the document cannot be painted, no file is written and the path
// is returned all the same; the viewer then has nothing to load. A message date that does not
// exist is refused before painting with proto::ConversionError.

#include <QImage>
#include <string>

#include "documents/document_export.h"
#include "documents/model/paper.h"
#include "documents/model/report_tables.h"

namespace tellary {

class TdmReport : public TdmReportData {
public:
    // `tempFolder` is the program's temporary folder (core/folders.h).
    explicit TdmReport(std::string tempFolder);

    std::string BuildTicket(const TExtendedTicketResponse& Response,
                            const proto::message::TRequest& Request, const TRegInfo& Reg_Info,
                            const TVATCertificate& Vat_Certificate, const std::string& ClientID,
                            const std::string& AdvertisingText);
    std::string BuildCustomReport(const proto::report::TZXReport& report, const TRegInfo& Reg_Info,
                                  proto::report::TReportTypeEnum ReportType);
    std::string BuildZXReport(const proto::report::TZXReport& report,
                              proto::report::TReportTypeEnum ReportType, const TRegInfo& Reg_Info);
    std::string BuildMoneyPlacementReport(const proto::report::TMoneyPlacementRequest& report,
                                          const TRegInfo& Reg_Info,
                                          proto::report::TMoneyPlacementEnum MoneyPlacement);

    // Paints the template filled by one of the Fill operations; a null image when it cannot.
    QImage Paint(const std::string& templateName) const;
    // The same for `paper`, with where its bands begin.
    documents::TDrawnDocument Draw(const std::string& templateName, documents::TPaper paper) const;

    // The paper the Build operations lay their document out for; the designed page unless set.
    void SetPaper(documents::TPaper paper) { paper_ = paper; }

    // Writes to this path (PNG when it ends in ".png") instead of the temporary folder.
    void SetOutputPath(std::string path) { outputPath_ = std::move(path); }
    // Whether the last Build wrote its file.
    bool LastExportSucceeded() const { return lastExportOk_; }

private:
    std::string Export(const std::string& templateName);

    std::string tempFolder_;
    std::string outputPath_;
    documents::TPaper paper_ = documents::TPaper::Designed;
    bool lastExportOk_ = false;
};

}  // namespace tellary
