/*
 * Names cash boxes for the lists that show them and reads their records from the core's GetKKMList
 * reply. The caption and the detail line are the two texts of a list entry. The detail overload
 * that takes only ofd_id and the registration number lets a list write the line again without the
 * record. CashBoxesFromReply reads each array element into its own slot, in parallel parts.
 */
#include "cashboxes/cash_box_entry.h"

#include <QCoreApplication>

#include "cashboxes/parallel_parts.h"

namespace tellary {

QString CashBoxCaption(const TKKMObject& box) {
    return QString::fromStdString(box.local_name.empty() ? box.vendor_id : box.local_name);
}

QString CashBoxDetail(const TKKMObject& box, TDetailSeparator separator) {
    return CashBoxDetail(box.ofd_id, CashBoxRegNumber(box), separator);
}

std::optional<QString> CashBoxRegNumber(const TKKMObject& box) {
    if (!box.reg_info) return std::nullopt;
    return QString::fromStdString(box.reg_info->kkm.fns_kkm_id);
}

QString CashBoxDetail(std::uint32_t ofdId, const std::optional<QString>& regNumber,
                      TDetailSeparator separator) {
    // No registration number means no detail line at all. With ofd_id 7 and number "600300", the
    // blank form gives "ID:7 РНМ:600300".
    if (!regNumber) return {};
    const QString format = separator == TDetailSeparator::Blank
                               ? QCoreApplication::translate("TCashBoxEntry", "ID:%1 РНМ:%2")
                               : QCoreApplication::translate("TCashBoxEntry", "ID:%1·РНМ:%2");
    return format.arg(ofdId).arg(*regNumber);
}

QString CashBoxAdvertisingText(const TKKMObject& box) {
    if (!box.custom_data) return {};
    const json::Json* text = json::Find(*box.custom_data, "AdvertisingText");
    if (text == nullptr || !text->is_string()) return {};
    return QString::fromStdString(text->get<std::string>());
}

std::vector<TKKMObject> CashBoxesFromReply(const json::Json& data) {
    std::vector<TKKMObject> boxes;
    // A null reply is an empty list, not an error.
    if (data.is_null()) return boxes;
    if (!data.is_array()) throw json::ReadError("response_data", "expected an array of cash boxes");
    // Every element is independent; a core with thousands of cash boxes is read on every core.
    boxes.resize(data.size());
    RunInParts(boxes.size(), 256, [&](std::size_t begin, std::size_t end) {
        for (std::size_t i = begin; i < end; ++i)
            boxes[i] = TKKMObject::FromJSON(data[i], json::JoinIndex("response_data", i));
    });
    return boxes;
}

}  // namespace tellary
