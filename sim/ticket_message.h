#pragma once
// The bridge between the wire records of a ticket and the fiscal rules: the configurator's
// TSimpleTicketRequest becomes a TicketInput, a settled ticket becomes the registered
// TTicketRequest, and a registered ticket becomes the facts that the reports add up.

#include <cstdint>
#include <string>

#include "core/datetime.h"
#include "fiscal/proto_ticket.h"
#include "fiscal/simple_ticket.h"
#include "sim/fiscal_rules.h"

namespace tellary::sim {

// Amounts in tenge as the wire carries them; throws SimError 2 for a value no till can hold.
Units ToUnits(double tenge);
proto::common::TMoney ToMoney(Units units);
Units FromMoney(const proto::common::TMoney& money);

TicketInput ToTicketInput(const TSimpleTicketRequest& request);

struct Registration {
    DateTime momentLocal;
    std::uint32_t operatorCode = 0;
    std::string operatorName;
    std::int32_t shiftNumber = 0;
    std::int32_t documentNumber = 0;
    std::int64_t printedNumber = 0;
    bool offline = false;
    std::int32_t offlineNumber = 0;
    std::string fiscalSign;  // empty when offline
};

// The ticket as the core registers it: a commodity line per position followed by its markup
// or discount line, taxes in thousandths of a percent, the cash handed over and the change.
proto::ticket::TTicketRequest BuildRegisteredTicket(const TSimpleTicketRequest& request,
                                                    const TicketInput& input,
                                                    const Settlement& settlement,
                                                    const Registration& registration);

TicketFacts FactsFromTicket(const proto::ticket::TTicketRequest& ticket);

}  // namespace tellary::sim
