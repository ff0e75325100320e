/*
 * Builds the fiscal values that the document tests feed to the data module: money, date-times,
 * ticket items, payments and report sections. Each builder returns a fresh value with only the
 * named fields set, and the rest left default. TicketFixture ties them together. It owns a request
 * whose ticket is reached through the alias t, and it fills in a sale of 1500 at a fixed moment,
 * with organisation, till and QR data. Build the fixture, adjust t or the other members, then call
 * Fill, which hands everything to TdmReportData::FillTicket.
 */
#pragma once
// Small builders for the fiscal messages the document tests feed to the data module.

#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

#include "documents/model/report_tables.h"

namespace tellary::fixtures {

// An amount is split into whole bills and coins, so Money(48250, 50) stands for 48250.50; coins
// default to 0 for whole amounts.
inline proto::common::TMoney Money(std::uint64_t bills, std::uint32_t coins = 0) {
    proto::common::TMoney m;
    m.bills = bills;
    m.coins = coins;
    return m;
}

// Seconds and any other date-time fields stay as a default-constructed TDateTime has them.
inline proto::common::TDateTime Moment(unsigned y, unsigned mo, unsigned d, unsigned h,
                                       unsigned mi) {
    proto::common::TDateTime t;
    t.date.year = y;
    t.date.month = mo;
    t.date.day = d;
    t.time.hour = h;
    t.time.minute = mi;
    return t;
}

inline proto::ticket::TItem Commodity(const std::string& name, std::uint32_t quantity,
                                      proto::common::TMoney price, proto::common::TMoney sum,
                                      const std::string& unit, std::uint32_t taxPercent = 0,
                                      proto::common::TMoney tax = {}) {
    proto::ticket::TItem item;
    item.type = proto::ticket::TItemTypeEnum::ITEM_TYPE_COMMODITY;
    item.commodity.name = name;
    item.commodity.quantity = quantity;
    item.commodity.price = price;
    item.commodity.sum = sum;
    item.commodity.measure_unit_code = unit;
    // A zero percent means no tax: the commodity gets an empty taxesList rather than a zero-rate
    // entry, and the tax argument is then ignored.
    if (taxPercent != 0) {
        proto::ticket::TTax t;
        t.percent = taxPercent;
        t.sum = tax;
        item.commodity.taxesList.push_back(t);
    }
    return item;
}

inline proto::ticket::TItem Modifier(proto::ticket::TItemTypeEnum type, proto::common::TMoney sum) {
    // Only ITEM_TYPE_MARKUP writes to markup; every other type, discounts included, puts the sum
    // into the discount field.
    proto::ticket::TItem item;
    item.type = type;
    (type == proto::ticket::TItemTypeEnum::ITEM_TYPE_MARKUP ? item.markup : item.discount).sum =
        sum;
    return item;
}

inline proto::ticket::TPayment Payment(proto::common::TPaymentTypeEnum type,
                                       proto::common::TMoney sum) {
    proto::ticket::TPayment p;
    p.type = type;
    p.sum = sum;
    return p;
}

inline proto::report::TSection Section(
    const std::string& code,
    std::vector<std::tuple<proto::common::TOperationTypeEnum, unsigned, proto::common::TMoney>>
        ops) {
    proto::report::TSection s;
    s.section_code = code;
    // Each tuple becomes one operation, in the order given; an empty ops list gives a section with
    // no operations.
    for (const auto& [type, count, sum] : ops) {
        proto::report::TOperation o;
        o.operation = type;
        o.count = count;
        o.sum = sum;
        s.operationsList.push_back(o);
    }
    return s;
}

// A registered ticket of 1500 tenge with its reply, ready for FillTicket.
struct TicketFixture {
    TExtendedTicketResponse response;
    proto::message::TRequest request;
    TRegInfo regInfo;
    // The same certificate is passed unchanged to every filled ticket.
    TVATCertificate vat{"60001", "0123456", false};
    // Declared after request, so it binds to an already-built member; edits through t change
    // request.ticket itself.
    proto::ticket::TTicketRequest& t = request.ticket;

    TicketFixture() {
        t.operation = proto::common::TOperationTypeEnum::OPERATION_SELL;
        t.date_time = Moment(2024, 9, 5, 14, 30);
        t.amounts.total = Money(1500);
        regInfo.org.title = "ЖШС «Береке»";
        regInfo.org.inn = "180340012345";
        regInfo.kkm.serial_number = "TLY001";
        regInfo.kkm.fns_kkm_id = "010101012345";
        response.qr_code = "https://check.example.kz/t?i=1";
    }
    // Forwards bin and ad unchanged; both default to empty strings.
    void Fill(TdmReportData& dm, const std::string& bin = "", const std::string& ad = "") {
        dm.FillTicket(response, request, regInfo, vat, bin, ad);
    }
};

}  // namespace tellary::fixtures
