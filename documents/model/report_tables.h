#pragma once
// The document data module's tables and variables, filled by the Build operations and read by
// the templates. Plain C++: the fillers are tested without painting anything.

#include <string>

#include "documents/model/band_layout.h"
#include "documents/model/mem_table.h"
#include "fiscal/extended_response.h"
#include "fiscal/proto_message.h"
#include "fiscal/proto_report.h"
#include "records/reg_info.h"
#include "records/tellary_types.h"

namespace tellary {

class TdmReportData {
public:
    TdmReportData();
    TdmReportData(const TdmReportData&) = delete;
    TdmReportData& operator=(const TdmReportData&) = delete;
    virtual ~TdmReportData() = default;

    // Each Fill* fills the tables and variables of one document; the name of its template is
    // returned. A message date that does not exist throws proto::ConversionError.
    std::string FillTicket(const TExtendedTicketResponse& Response,
                           const proto::message::TRequest& Request, const TRegInfo& Reg_Info,
                           const TVATCertificate& Vat_Certificate, const std::string& ClientID,
                           const std::string& AdvertisingText);
    std::string FillCustomReport(const proto::report::TZXReport& report, const TRegInfo& Reg_Info,
                                 proto::report::TReportTypeEnum ReportType);
    std::string FillZXReport(const proto::report::TZXReport& report,
                             proto::report::TReportTypeEnum ReportType, const TRegInfo& Reg_Info);
    std::string FillMoneyPlacementReport(const proto::report::TMoneyPlacementRequest& report,
                                         const TRegInfo& Reg_Info,
                                         proto::report::TMoneyPlacementEnum MoneyPlacement);

    // One amount line under the positions; a zero amount adds none.
    void AddTicketAmount(const std::string& name, double value, bool isSemiBoldText = false);

    // Variables and data sets as the templates see them.
    documents::TReportData Data() const;
    const std::string& Variable(const std::string& name) const;

    documents::TMemTable mtTicket;
    documents::TMemTable mtTicketAmounts;
    documents::TMemTable mtSection;
    documents::TMemTable mtStartShift;
    documents::TMemTable mtEndShift;

private:
    void SetVariable(const std::string& name, std::string value) {
        variables_[name] = std::move(value);
    }
    void SetOrganisation(const TRegInfo& regInfo);
    void FillSections(const proto::report::TZXReport& report, bool operatorLabels);

    std::map<std::string, std::string, std::less<>> variables_;
};

// Tax rate in thousandths of a percent as printed: 12000 -> "12%", 12500 -> "12.5%".
std::string FormatTaxPercent(std::uint32_t thousandths);

}  // namespace tellary
