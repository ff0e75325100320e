#pragma once
// The shop's day in figures, counted from the receipts this configurator kept in its journal:
// how many sales and returns, what they came to, the average receipt and how the money came in
// by payment type. Plain C++: counted on a worker, tested from a journal fixture.

#include <array>
#include <cstdint>
#include <vector>

#include "core/money.h"
#include "store/journal.h"

namespace tellary {

struct TDayFigures {
    int sales = 0;
    int returns = 0;  // returns of sales
    money::Units salesSum = 0;
    money::Units returnsSum = 0;
    money::Units averageSale = 0;  // half to even; 0 without sales
    // Sales less their returns by payment type (cash, card, credit, tare, mobile). The cash is
    // what stayed in the drawer: what the buyer handed over less the change.
    std::array<money::Units, 5> byPayment{};
    int unreadable = 0;  // receipts whose request could not be read: in the counts, not the split
};

TDayFigures CountDay(const std::vector<store::DayReceipt>& receipts);

}  // namespace tellary
