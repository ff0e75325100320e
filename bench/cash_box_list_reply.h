#pragma once
// The text of a "GetKKMList" reply with `count` cash boxes as a shop chain's core would send
// them: varied names (some without a name), open and closed shifts, every fifth cash box not yet
// registered, advertising text in custom_data. Shared by the benchmarks that read such a reply.

#include <string>

#include "core/json.h"
#include "records/kkm_object.h"

namespace tellary::bench {

using json::Json;

inline std::string CashBoxListReply(int count) {
    static const char* const kPlaces[] = {"Береке", "Әсем",   "Шұғыла", "Ақжол",
                                          "Магнум", "Дархан", "Көктем"};
    Json list = Json::array();
    for (int i = 0; i < count; ++i) {
        TKKMObject kkm;
        kkm.id = i + 1;
        kkm.vendor_id = "TLY00" + std::to_string(37843200000LL + i * 1000LL);
        kkm.local_name = std::string(i % 10 == 0 ? "" : "Касса №") + std::to_string(i + 1) + " — " +
                         kPlaces[i % 7];
        kkm.ofd_uid = "0C1D2E3F405162738495A6B7C8D9EAFB";
        kkm.ofd_id = 48000u + static_cast<unsigned>(i);
        kkm.ofd_token = 77120934u + static_cast<unsigned>(i);
        kkm.fr_shift_number = 12 + i % 300;
        kkm.shift_state = i % 2 ? TShiftState::ssOpened : TShiftState::ssClosed;
        kkm.shift_open_date = MakeDateTime(2024, 5, 17, 8, 55, 12);
        kkm.cash_sum = 15230.5 + i;
        kkm.revenue = 48720.25;
        kkm.non_nullable_sums = {125000, 0, 2480350.75, 15300};
        if (i % 5 != 4) {
            auto& reg = kkm.reg_info.emplace();
            reg.kkm.fns_kkm_id = "0101010" + std::to_string(10000 + i);
            reg.kkm.serial_number = kkm.vendor_id;
            reg.pos.title = "Дүкен «Береке» / Магазин «Береке»";
            reg.pos.address = "Алматы қ., Абай даңғылы, 52";
            reg.org.title = "ЖШС «Береке Трейд»";
            reg.org.inn = "180340012345";
        }
        kkm.custom_data = Json::object({{"AdvertisingText", "Скидки каждую пятницу!"}});
        kkm.bindings = {1, 2};
        list.push_back(kkm.AsJSONObject());
    }
    Json reply = Json::object();
    reply["response_code"] = 0;
    reply["response_data"] = std::move(list);
    return json::Write(reply);
}

}  // namespace tellary::bench
