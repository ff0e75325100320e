/*
 * Turns fiscal ticket, shift and cash-movement messages into the rows and string variables that
 * the document templates read. Each Fill* appends rows to the five public tables, sets variables
 * through SetVariable and returns the name of the template to lay out. Data() then hands the
 * variables, and pointers to the tables, to the layout. Nothing here clears the tables, so a
 * second Fill on the same object adds its rows after the first one's. Labels are bilingual
 * Kazakh/Russian text, and money amounts go through MoneyToAmount and money::FormatTenge.
 */
#include "documents/model/report_tables.h"

// libstdc++ 12's regex compiler trips -Wmaybe-uninitialized under the sanitizers; the
// warning sits in the library's own code.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include <regex>
#pragma GCC diagnostic pop
#include <stdexcept>

#include "core/datetime.h"
#include "core/money.h"
#include "core/reference_tables.h"
#include "fiscal/proto_common.h"

namespace tellary {
namespace {

using documents::TField;
using documents::TFieldKind;
using proto::common::MessageDateTimeToDateTime;
using proto::common::MoneyToAmount;
using proto::common::TOperationTypeEnum;
using proto::common::TPaymentTypeEnum;
using proto::report::TMoneyPlacementEnum;
using proto::report::TReportTypeEnum;
using proto::ticket::TItemTypeEnum;

// Short names for the field kinds, which keep the constructor's field lists compact.
constexpr TFieldKind kInt = TFieldKind::Integer;
constexpr TFieldKind kFloat = TFieldKind::Float;
constexpr TFieldKind kText = TFieldKind::Text;
constexpr TFieldKind kBool = TFieldKind::Boolean;

// Heading for the ticket's operation. An operation outside the four known values gets an empty
// title rather than a throw.
std::string OperationTitle(TOperationTypeEnum operation) {
    switch (operation) {
        case TOperationTypeEnum::OPERATION_BUY:
            return "Сатып алу/Покупка";
        case TOperationTypeEnum::OPERATION_BUY_RETURN:
            return "Сатып алуды қайтару/Возврат покупки";
        case TOperationTypeEnum::OPERATION_SELL:
            return "Сатылым/Продажа";
        case TOperationTypeEnum::OPERATION_SELL_RETURN:
            return "Сатуды қайтару/Возврат продажи";
    }
    return {};
}

// Label for a non-nullable total in the shift report: start picks the wording for the shift's
// opening total, otherwise the closing one. Values outside the four operations give an empty
// label, but FillShiftRows filters those out first.
std::string ShiftLabel(TOperationTypeEnum operation, bool start) {
    switch (operation) {
        case TOperationTypeEnum::OPERATION_BUY:
            return start ? "Ауысым басындағы қалпына келтірілмейтін сатып алу сомасы/Необнуляемая "
                           "сумма покупок на начало смены"
                         : "Ауысым соңындағы қалпына келтірілмейтін сатып алу сомасы/Необнуляемая "
                           "сумма покупок на конец смены";
        case TOperationTypeEnum::OPERATION_BUY_RETURN:
            return start ? "Ауысым басындағы қалпына келтірілмейтін сатып алуды қайтару "
                           "сомасы/Необнуляемая сумма возврат(а) покупок на начало смены"
                         : "Ауысым соңындағы қалпына келтірілмейтін сатып алуды қайтару "
                           "сомасы/Необнуляемая сумма возврат(а) покупок на конец смены";
        case TOperationTypeEnum::OPERATION_SELL:
            return start ? "Ауысым басындағы қалпына келтірілмейтін сатылым сомасы/Необнуляемая "
                           "сумма продаж(а) на начало смены"
                         : "Ауысым соңындағы қалпына келтірілмейтін сатылым сомасы/Необнуляемая "
                           "сумма продаж(а) на конец смены";
        case TOperationTypeEnum::OPERATION_SELL_RETURN:
            return start ? "Ауысым басындағы қалпына келтірілмейтін сатуды қайтару "
                           "сомасы/Необнуляемая сумма возврат(а) продажи на начало смены"
                         : "Ауысым соңындағы қалпына келтірілмейтін сатуды қайтару "
                           "сомасы/Необнуляемая сумма возврат(а) продажи на конец смены";
    }
    return {};
}

// Formats a report message's moment with one fixed pattern. A date that does not exist throws
// proto::ConversionError from MessageDateTimeToDateTime.
std::string DateTimeText(const proto::common::TDateTime& value) {
    return FormatPattern(MessageDateTimeToDateTime(value), "dd.mm.yyyy hh:nn");
}

// Pads with leading zeros up to width and never cuts: 42 at width 5 gives "00042", while "123456"
// stays as it is.
std::string PadLeft(std::string text, std::size_t width) {
    if (text.size() < width) text.insert(0, width - text.size(), '0');
    return text;
}

// Appends one row per shift total in message order, each holding a label and tenge text and never
// semibold. The same code fills the start and end tables; only start tells them apart.
void FillShiftRows(documents::TMemTable& table,
                   const std::vector<proto::report::TNonNullableSum>& sums, bool start) {
    for (const auto& entry : sums) {
        if (!IsKnown(entry.operation)) continue;  // a newer core's total has no label to print
        table.Append();
        table.Set("Name", ShiftLabel(entry.operation, start));
        table.Set("Value", money::FormatTenge(MoneyToAmount(entry.sum)));
        table.Set("isSemiBoldText", false);
    }
}

}  // namespace

// Formats thousandths / 1000 with two decimals, strips trailing zeros, then strips a bare point:
// 12500 -> 12.5 -> "12.50" -> "12.5%", and 12000 -> "12.00" -> "12." -> "12%". The point stops the
// zero-stripping, so 10000 keeps its integer "10".
std::string FormatTaxPercent(std::uint32_t thousandths) {
    std::string text = money::FormatAmount(thousandths / 1000.0, 2);
    while (text.back() == '0') text.pop_back();
    if (text.back() == '.') text.pop_back();
    return text + "%";
}

// Gives each table its data set name, which is the name templates use to find it, and its typed
// fields; the numbers are declared text widths. The field names must match the Set calls below,
// because Set throws std::out_of_range for a field the table lacks.
TdmReportData::TdmReportData()
    : mtTicket("frxDBTicket", {{"num", kInt},
                               {"name", kText, 512},
                               {"discount_sum", kFloat},
                               {"quantity", kFloat},
                               {"sum", kFloat},
                               {"taxation_sum", kFloat},
                               {"price", kFloat},
                               {"taxation_type", kText, 32},
                               {"markup_sum", kFloat},
                               {"measure", kText, 128}}),
      mtTicketAmounts("frxDBTicketAmounts", {{"name", kText, 64},
                                             {"isSemiBoldText", kBool},
                                             {"sValue", kText, 64},
                                             {"value", kFloat}}),
      mtSection("frxDBSection", {{"Name", kText, 32},
                                 {"BuyCount", kInt},
                                 {"BuySum", kFloat},
                                 {"BuyReturnCount", kInt},
                                 {"BuyReturnSum", kFloat},
                                 {"SellCount", kInt},
                                 {"SellSum", kFloat},
                                 {"SellReturnCount", kInt},
                                 {"SelReturnSum", kFloat}}),
      mtStartShift("frxDBStartShift",
                   {{"Name", kText, 1024}, {"Value", kText, 128}, {"isSemiBoldText", kBool}}),
      mtEndShift("frxDBEndShift",
                 {{"Name", kText, 1024}, {"Value", kText, 128}, {"isSemiBoldText", kBool}}) {}

// Builds a fresh TReportData on each call. Its data sets point at this object's own tables, keyed
// by data set name, so the result must not outlive this object.
documents::TReportData TdmReportData::Data() const {
    documents::TReportData data;
    data.variables = variables_;
    for (const documents::TMemTable* table :
         {&mtTicket, &mtTicketAmounts, &mtSection, &mtStartShift, &mtEndShift})
        data.dataSets[table->dataSetName()] = table;
    return data;
}

// Reads back a variable that a Fill set. A name that was never set throws std::out_of_range
// instead of giving empty text.
const std::string& TdmReportData::Variable(const std::string& name) const {
    const auto it = variables_.find(name);
    if (it == variables_.end()) throw std::out_of_range("no variable " + name);
    return it->second;
}

// A zero value adds no line, so discount, markup, change and payment lines appear only when they
// carry money. Each line keeps both the tenge text and the raw number. The order of the calls is
// the order of the rows in frxDBTicketAmounts.
void TdmReportData::AddTicketAmount(const std::string& name, double value, bool isSemiBoldText) {
    if (value == 0) return;
    mtTicketAmounts.Append();
    mtTicketAmounts.Set("name", name);
    mtTicketAmounts.Set("sValue", money::FormatTenge(value));
    mtTicketAmounts.Set("isSemiBoldText", isSemiBoldText);
    mtTicketAmounts.Set("value", value);
}

// Organisation and cash register variables that every document sets; the organisation's inn field
// is published as org_bin.
void TdmReportData::SetOrganisation(const TRegInfo& regInfo) {
    SetVariable("org_title", regInfo.org.title);
    SetVariable("org_bin", regInfo.org.inn);
    SetVariable("org_address", regInfo.org.address);
    SetVariable("serial_number", regInfo.kkm.serial_number);
    SetVariable("fns_kkm_id", regInfo.kkm.fns_kkm_id);
}

std::string TdmReportData::FillTicket(const TExtendedTicketResponse& Response,
                                      const proto::message::TRequest& Request,
                                      const TRegInfo& Reg_Info,
                                      const TVATCertificate& Vat_Certificate,
                                      const std::string& ClientID,
                                      const std::string& AdvertisingText) {
    const proto::ticket::TTicketRequest& ticket = Request.ticket;
    // Numbers commodity positions from 1; markup and discount items take no number.
    int counter = 0;
    for (const proto::ticket::TItem& item : ticket.itemsList) {
        // Items are read in order. A commodity appends a row, and a markup or discount after it
        // edits that current row, so it lands on the position just before it. Before any
        // commodity, Edit starts a row holding only that sum. A second markup or discount on the
        // same position overwrites the first, and other item types are skipped.
        switch (item.type) {
            case TItemTypeEnum::ITEM_TYPE_COMMODITY: {
                const auto& c = item.commodity;
                mtTicket.Append();
                mtTicket.Set("num", std::int64_t{++counter});
                mtTicket.Set("name", c.name);
                mtTicket.Set("price", MoneyToAmount(c.price));
                // Quantity is divided by 1000, so 1500 prints as 1.5.
                mtTicket.Set("quantity", c.quantity / 1000.0);
                mtTicket.Set("sum", MoneyToAmount(c.sum));
                // The two names looked up for the unit code, joined by a slash.
                mtTicket.Set("measure", GetMeasureKazNameByCode(c.measure_unit_code) + "/" +
                                            GetMeasureShortNameByCode(c.measure_unit_code));
                // Only the first tax of a position is printed. A position with no tax is labelled
                // as without VAT, with a tax sum of 0.
                if (c.taxesList.empty()) {
                    mtTicket.Set("taxation_type", std::string("ҚҚС-сыз/Без НДС"));
                    mtTicket.Set("taxation_sum", 0.0);
                } else {
                    const auto& tax = c.taxesList.front();
                    mtTicket.Set("taxation_type", "ҚҚС/НДС " + FormatTaxPercent(tax.percent));
                    mtTicket.Set("taxation_sum", MoneyToAmount(tax.sum));
                }
                break;
            }
            case TItemTypeEnum::ITEM_TYPE_MARKUP:
                mtTicket.Edit();
                mtTicket.Set("markup_sum", MoneyToAmount(item.markup.sum));
                break;
            case TItemTypeEnum::ITEM_TYPE_DISCOUNT:
                mtTicket.Edit();
                mtTicket.Set("discount_sum", MoneyToAmount(item.discount.sum));
                break;
            default:
                break;
        }
    }

    SetVariable("operation", OperationTitle(ticket.operation));
    SetOrganisation(Reg_Info);
    SetVariable("advertisingText", AdvertisingText);

    const auto& amounts = ticket.amounts;
    AddTicketAmount("Жеңілдік/Скидка", MoneyToAmount(amounts.discount.sum));
    AddTicketAmount("Үстеме/Наценка", MoneyToAmount(amounts.markup.sum));
    AddTicketAmount("Барлығы/Итого", MoneyToAmount(amounts.total), true);
    // A ticket without taxes gets no VAT line at all. The line is too long for one line of the
    // label column: it breaks where the Russian half begins, not within it.
    for (const auto& tax : ticket.taxesList) {
        const std::string percent = FormatTaxPercent(tax.percent);
        AddTicketAmount("Оның ішінде ҚҚС " + percent + "/\nВ том числе НДС " + percent,
                        MoneyToAmount(tax.sum));
    }
    const std::string cashLabel = "Қолма-қол ақшамен/Наличными";
    // With no payment list, the whole taken amount is shown as cash.
    if (ticket.paymentsList.empty()) {
        AddTicketAmount(cashLabel, MoneyToAmount(amounts.taken));
    } else {
        // A card or mobile payment prints its own sum. A cash payment prints amounts.taken instead
        // of its own sum, and other payment types print nothing.
        for (const auto& payment : ticket.paymentsList) {
            switch (payment.type) {
                case TPaymentTypeEnum::PAYMENT_CASH:
                    // The cash handed over, so that the change below adds up.
                    AddTicketAmount(cashLabel, MoneyToAmount(amounts.taken));
                    break;
                case TPaymentTypeEnum::PAYMENT_CARD:
                    AddTicketAmount("Картамен/Картой", MoneyToAmount(payment.sum));
                    break;
                case TPaymentTypeEnum::PAYMENT_MOBILE:
                    AddTicketAmount("Мобильді (QR)/Мобильный (QR)", MoneyToAmount(payment.sum));
                    break;
                default:
                    break;
            }
        }
    }
    AddTicketAmount("Қайтарым/Сдача", MoneyToAmount(amounts.change));

    SetVariable("bin", ClientID);
    SetVariable("printed_ticket", Response.qr_code);
    SetVariable("ofd_name", Response.ofd_name);
    SetVariable("ofd_url", Response.ofd_url);
    SetVariable("shift_number", std::to_string(ticket.fr_shift_number));
    SetVariable("operator_name", ticket.operator_.name);
    // The shift document number is zero-padded to five digits (42 -> "00042"); the money placement
    // slip prints it unpadded.
    SetVariable("shift_document_number", PadLeft(std::to_string(ticket.shift_document_number), 5));
    const DateTime moment = MessageDateTimeToDateTime(ticket.date_time);
    SetVariable("ticket_date_time",
                FormatPattern(moment, "dd.mm.yyyy") + ", " + FormatPattern(moment, "hh:nn"));
    // An offline ticket shows its offline number followed by an offline mark; otherwise
    // printed_document_number_old is shown as it came.
    if (ticket.offline_ticket_number != 0)
        SetVariable("s_fiscal",
                    std::to_string(ticket.offline_ticket_number) + " (автономды/автономный)");
    else
        SetVariable("s_fiscal", ticket.printed_document_number_old);
    SetVariable("vat_certificate_series", Vat_Certificate.series);
    SetVariable("vat_certificate_number", Vat_Certificate.number);
    return "rptTicket";
}

void TdmReportData::FillSections(const proto::report::TZXReport& report, bool operatorLabels) {
    // Compiled once on first use and shared by later calls; it matches a bracketed run of digits
    // such as "[3]".
    static const std::regex kBracketedNumber(R"(\[\d+\])");
    // Consecutive sections with the same code share one row. previous holds the last code seen, so
    // a code that returns after a different one starts a new row.
    std::string previous;
    for (const proto::report::TSection& section : report.sectionsList) {
        if (section.section_code != previous) {
            previous = section.section_code;
            mtSection.Append();
            // For the operators report, each bracketed number in the code becomes "Оператор:", so
            // "[3] Cashier" prints as "Оператор: Cashier". Other reports print the code unchanged.
            mtSection.Set("Name", operatorLabels ? std::regex_replace(section.section_code,
                                                                      kBracketedNumber, "Оператор:")
                                                 : section.section_code);
        } else {
            mtSection.Edit();
        }
        // Each operation sets its own count and sum on the current row. A second entry for the
        // same operation, in this section or in a merged one, replaces the earlier values rather
        // than adding to them. Operations outside the four cases are ignored, and operations never
        // seen stay null, which the engine prints as 0.
        for (const proto::report::TOperation& op : section.operationsList) {
            const auto count = static_cast<std::int64_t>(op.count);
            const double sum = MoneyToAmount(op.sum);
            switch (op.operation) {
                case TOperationTypeEnum::OPERATION_BUY:
                    mtSection.Set("BuyCount", count);
                    mtSection.Set("BuySum", sum);
                    break;
                case TOperationTypeEnum::OPERATION_BUY_RETURN:
                    mtSection.Set("BuyReturnCount", count);
                    mtSection.Set("BuyReturnSum", sum);
                    break;
                case TOperationTypeEnum::OPERATION_SELL:
                    mtSection.Set("SellCount", count);
                    mtSection.Set("SellSum", sum);
                    break;
                case TOperationTypeEnum::OPERATION_SELL_RETURN:
                    mtSection.Set("SellReturnCount", count);
                    mtSection.Set("SelReturnSum", sum);
                    break;
            }
        }
    }
}

// Sections or operators report. The operators variant differs only in its title and in the renamed
// section labels.
std::string TdmReportData::FillCustomReport(const proto::report::TZXReport& report,
                                            const TRegInfo& Reg_Info, TReportTypeEnum ReportType) {
    FillSections(report, ReportType == TReportTypeEnum::REPORT_OPERATORS);
    SetVariable("report_title", ReportType == TReportTypeEnum::REPORT_OPERATORS
                                    ? "Кассирлер бойынша есеп/Отчет по кассирам"
                                    : "Секциялар бойынша есеп/Отчет по секциям");
    SetOrganisation(Reg_Info);
    SetVariable("shift_number", std::to_string(report.shift_number));
    SetVariable("date_time", DateTimeText(report.date_time));
    return "rptSection";
}

// Z or X report: any type other than REPORT_Z gets the X title. Besides the section rows, it fills
// the start-of-shift and end-of-shift totals into their own tables.
std::string TdmReportData::FillZXReport(const proto::report::TZXReport& report,
                                        TReportTypeEnum ReportType, const TRegInfo& Reg_Info) {
    SetOrganisation(Reg_Info);
    SetVariable("report_title",
                ReportType == TReportTypeEnum::REPORT_Z ? "Z-есебі/Z-отчет" : "X-есебі/X-отчет");
    FillSections(report, false);
    FillShiftRows(mtStartShift, report.start_shift_non_nullable_sumsList, true);
    FillShiftRows(mtEndShift, report.non_nullable_sumsList, false);
    SetVariable("shift_number", std::to_string(report.shift_number));
    SetVariable("date_time", DateTimeText(report.date_time));
    return "rptZX";
}

// Cash deposit or withdrawal slip; every type other than a deposit is titled as a withdrawal.
std::string TdmReportData::FillMoneyPlacementReport(
    const proto::report::TMoneyPlacementRequest& report, const TRegInfo& Reg_Info,
    TMoneyPlacementEnum MoneyPlacement) {
    // The title doubles as the label of the number line, so a deposit slip never says
    // "withdrawal".
    SetVariable("report_title", MoneyPlacement == TMoneyPlacementEnum::MONEY_PLACEMENT_DEPOSIT
                                    ? "Қолма-қол енгізу/Внесение"
                                    : "Қолма-қол алу/Изъятие");
    SetOrganisation(Reg_Info);
    SetVariable("shift_number", std::to_string(report.fr_shift_number));
    SetVariable("operator_name", report.operator_.name);
    SetVariable("shift_document_number", std::to_string(report.printed_document_number));
    SetVariable("date_time", DateTimeText(report.datetime));
    SetVariable("sum", money::FormatTenge(MoneyToAmount(report.sum)));
    return "rptMoneyPlacement";
}

}  // namespace tellary
