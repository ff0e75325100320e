/*
 * Builds JournalEntry values for store tests and compares two entries with one gtest check per
 * field. SampleReceipt derives number, sign, time, total, texts and client id from n, so samples
 * with different n differ in most fields and a stored entry can be matched to the n that made it.
 */
#pragma once
// Journal entries whose every field depends on a number, so that a test can tell them apart.

#include <gtest/gtest.h>

#include <string>

#include "core/datetime.h"
#include "store/journal.h"

namespace tellary::test {

inline store::JournalEntry SampleReceipt(int n, std::int64_t kkmId = 7) {
    store::JournalEntry e;
    e.kind = store::DocumentKind::Receipt;
    e.kkmId = kkmId;
    // The OFD id and the name follow the cash box id: kkmId 7 gives 5007 and "Касса №7".
    e.kkmOfdId = 5000 + kkmId;
    e.kkmName = "Касса №" + std::to_string(kkmId);
    e.shiftNumber = 3;
    e.documentNumber = n;
    e.fiscalSign = std::to_string(1'000'000'000 + n);
    // Seconds wrap at 60 and milliseconds at 1000, so the same date-time comes back only for n far
    // apart.
    e.dateTime = MakeDateTime(2026, 12, 13, 10, 45, n % 60, n % 1000);
    // n = 23 gives 23 * 10'000 + 5'000 = 235'000.
    e.totalUnits = std::int64_t{n} * 10'000 + 5'000;
    e.operatorName = "Әлия Қасымова";
    e.operation = store::TicketOperation::Sale;
    e.positionNames = {"Товар " + std::to_string(n), "Пакет"};
    e.request = "{\"DocumentNumber\":" + std::to_string(n) + "}";
    e.reply = "{\r\n  \"Ticket\": " + std::to_string(n) + "\r\n}";
    // Only even n carry a client id, so odd and even samples also differ in an optional field.
    e.clientId = n % 2 == 0 ? "850101300123" : "";
    e.advertisingText = "Жеңілдік " + std::to_string(n) + "%";
    return e;
}

// Field by field, so that a failure names the field.
inline void ExpectSameEntry(const store::JournalEntry& a, const store::JournalEntry& b) {
    EXPECT_EQ(a.kind, b.kind);
    EXPECT_EQ(a.kkmId, b.kkmId);
    EXPECT_EQ(a.kkmOfdId, b.kkmOfdId);
    EXPECT_EQ(a.kkmName, b.kkmName);
    EXPECT_EQ(a.shiftNumber, b.shiftNumber);
    EXPECT_EQ(a.documentNumber, b.documentNumber);
    EXPECT_EQ(a.fiscalSign, b.fiscalSign);
    EXPECT_EQ(a.dateTime, b.dateTime);
    EXPECT_EQ(a.totalUnits, b.totalUnits);
    EXPECT_EQ(a.operatorName, b.operatorName);
    EXPECT_EQ(a.operation, b.operation);
    // withoutReply is compared too, although SampleReceipt leaves it at its default.
    EXPECT_EQ(a.withoutReply, b.withoutReply);
    EXPECT_EQ(a.positionNames, b.positionNames);
    EXPECT_EQ(a.request, b.request);
    EXPECT_EQ(a.reply, b.reply);
    EXPECT_EQ(a.clientId, b.clientId);
    EXPECT_EQ(a.advertisingText, b.advertisingText);
}

}  // namespace tellary::test
