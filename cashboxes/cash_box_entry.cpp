#include "cashboxes/cash_box_entry.h"

#include <QCoreApplication>

namespace tellary {

QString CashBoxCaption(const TKKMObject& box) {
    return QString::fromStdString(box.local_name.empty() ? box.vendor_id : box.local_name);
}

QString CashBoxDetail(const TKKMObject& box, TDetailSeparator separator) {
    if (!box.reg_info) return {};
    const QString format = separator == TDetailSeparator::Blank
                               ? QCoreApplication::translate("TCashBoxEntry", "ID:%1 РНМ:%2")
                               : QCoreApplication::translate("TCashBoxEntry", "ID:%1·РНМ:%2");
    return format.arg(box.ofd_id).arg(QString::fromStdString(box.reg_info->kkm.fns_kkm_id));
}

QString CashBoxAdvertisingText(const TKKMObject& box) {
    if (!box.custom_data) return {};
    const json::Json* text = json::Find(*box.custom_data, "AdvertisingText");
    if (text == nullptr || !text->is_string()) return {};
    return QString::fromStdString(text->get<std::string>());
}

std::vector<TKKMObject> CashBoxesFromReply(const json::Json& data) {
    std::vector<TKKMObject> boxes;
    if (data.is_null()) return boxes;
    if (!data.is_array()) throw json::ReadError("response_data", "expected an array of cash boxes");
    boxes.reserve(data.size());
    std::size_t index = 0;
    for (const json::Json& element : data)
        boxes.push_back(TKKMObject::FromJSON(element, json::JoinIndex("response_data", index++)));
    return boxes;
}

}  // namespace tellary
