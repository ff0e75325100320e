#pragma once
// A return composed from a receipt that was registered: the ticket page is filled with what the
// receipt's request carried, its operation turned into the matching return, and the cashier
// changes what the return leaves out before sending. Only a sale or a purchase can be returned.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "fiscal/simple_ticket.h"
#include "fiscal/ticket_amounts.h"

namespace tellary::tickets {

// The ticket page's fields, in the page's own terms (choices, amount texts). A return keeps the
// VAT rates its sale was registered with, also one no longer in force (12 % of a 2025 sale).
struct TTicketPrefill {
    // The receipt this ticket returns, as the configurator keeps it (its journal id); 0 when the
    // ticket returns nothing kept.
    std::int64_t returnOf = 0;
    std::uint32_t kkmOfdId = 0;
    TOperationTypeEnum operation = TOperationTypeEnum::OPERATION_SELL_RETURN;
    int taxationRate = vat::kNone;
    std::vector<TSimpleItem> positions;
    TModifierChoice modifier = TModifierChoice::Discount;
    std::string modifierText;  // empty: no ticket discount or markup
    std::string cash;          // payment texts as typed ("1500", "12.5"); empty: not used
    std::string card;
    std::string mobile;
    std::string buyer;

    bool operator==(const TTicketPrefill&) const = default;
};

// The return of `sent`: a sale becomes a sale return, a purchase a purchase return. None for a
// ticket that is itself a return.
std::optional<TTicketPrefill> ReturnOf(const TSimpleTicketRequest& sent);

// The same from the request body as it was sent. None also when the text is not a ticket.
std::optional<TTicketPrefill> ReturnOf(std::string_view requestBody);

// The return ledger of one receipt: what its returns (`returns`, the requests they sent) gave
// back of it, position by position. A returned position is the receipt's position with the
// same goods (name, price, section, unit, barcode, product id); its quantity counts against
// those positions in their order.
struct TReturnLedger {
    // The receipt with what is still to return: each position at its remaining quantity (its
    // sum, discount and markup in proportion), the positions returned in whole left out, the
    // ticket's discount, markup and payments in proportion. None when nothing is left.
    std::optional<TSimpleTicketRequest> remaining;
    bool anyReturned = false;  // some position was returned, in part or in whole
};
TReturnLedger LedgerOf(const TSimpleTicketRequest& sent,
                       const std::vector<TSimpleTicketRequest>& returns);

// The return of what is still to return of `sent` after `returns`; none when it is all
// returned (or `sent` is no sale or purchase).
std::optional<TTicketPrefill> RemainingReturnOf(const TSimpleTicketRequest& sent,
                                                const std::vector<TSimpleTicketRequest>& returns);

}  // namespace tellary::tickets
