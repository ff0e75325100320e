#pragma once
// How a cash box is named wherever the window lists it: the cash-box list, the cash-box pickers
// of the ticket, report and money placement pages, and the operator editor's check list.

#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

#include "core/json.h"
#include "records/kkm_object.h"

namespace tellary {

// `local_name`, or `vendor_id` when the cash box has no name of its own.
QString CashBoxCaption(const TKKMObject& box);

enum class TDetailSeparator { Blank, MiddleDot };
// "ID:<ofd_id> РНМ:<fns_kkm_id>" (the operator editor joins the two with U+00B7); empty when the
// cash box has no registration data.
QString CashBoxDetail(const TKKMObject& box, TDetailSeparator separator = TDetailSeparator::Blank);
// The registration number the detail line shows, nullopt without registration data: with the
// ofd_id it is all a list needs to write the line again in another language.
std::optional<QString> CashBoxRegNumber(const TKKMObject& box);
QString CashBoxDetail(std::uint32_t ofdId, const std::optional<QString>& regNumber,
                      TDetailSeparator separator = TDetailSeparator::Blank);

// The text printed under a receipt of this cash box: custom_data's "AdvertisingText" when it is
// a string, else empty.
QString CashBoxAdvertisingText(const TKKMObject& box);

// The `response_data` of GetKKMList: an array of cash box records. Anything else, or an element
// that does not fit, throws json::ReadError naming it.
std::vector<TKKMObject> CashBoxesFromReply(const json::Json& data);

}  // namespace tellary
