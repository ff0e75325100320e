/*
 * Checks Journal on the fixture's database: storing entries and reading them back after a reopen,
 * refusing what cannot be stored, newest-first paging, searching numbers, totals and position
 * names, and restricting results to cash boxes. WalkPages reads pages the way a lazy list does,
 * passing the id of the last item as the cursor for the next page. Paging results are compared
 * with the ids StoreAll returned, reversed. A Journal is made fresh for each call on db().
 */
#include "store/journal.h"

#include <algorithm>
#include <set>

#include "journal_samples.h"
#include "store_fixture.h"

using namespace tellary;
using namespace tellary::store;

namespace {

class JournalTest : public test::StoreFixture {
protected:
    Journal journal() { return Journal(db()); }

    // Every page of `filter`, `limit` at a time, as the lazy list loads them.
    std::vector<std::int64_t> WalkPages(const JournalFilter& filter, int limit) {
        std::vector<std::int64_t> ids;
        // A cursor of 0 asks for the first, newest page.
        std::int64_t before = 0;
        // The guard stops after 1000 pages, so a page that always reports more cannot hang the
        // test.
        for (int guard = 0; guard < 1000; ++guard) {
            const JournalPage page = journal().Page(filter, before, limit);
            EXPECT_LE(page.items.size(), static_cast<std::size_t>(limit));
            for (const JournalSummary& s : page.items) ids.push_back(s.id);
            if (!page.hasMore) break;
            // A page that says more entries follow must be full; a short page with hasMore would
            // leave a gap.
            EXPECT_EQ(page.items.size(), static_cast<std::size_t>(limit));
            // The next page starts below the oldest id of this one, so no entry is read twice.
            before = page.items.back().id;
        }
        return ids;
    }
};

TEST_F(JournalTest, entriesComeBackByteForByteAfterReopening) {
    JournalEntry receipt = test::SampleReceipt(42);
    // What a reply may carry: CR LF, a NUL, a byte that is not UTF-8, Kazakh letters.
    receipt.reply = std::string("{\r\n\"Name\": \"Қымыз\",\0\xFF\r\n}", 27);
    // The length is passed so the embedded NUL is stored and compared instead of ending the
    // string.
    receipt.request = std::string("POST\0body", 9);
    receipt.positionNames = {"Қымыз 0,5 л", "Нан\nбелый"};
    receipt.operation = TicketOperation::PurchaseReturn;

    // An entry marked without reply carries an empty reply; this flag and a non-empty reply are
    // refused together below.
    JournalEntry lostReply = test::SampleReceipt(43);
    lostReply.withoutReply = true;
    lostReply.reply.clear();

    JournalEntry report;
    report.kind = DocumentKind::ZReport;
    report.kkmId = 9;
    report.kkmOfdId = 90;
    report.shiftNumber = 12;
    report.documentNumber = 501;
    report.dateTime = MakeDateTime(2026, 1, 2, 23, 59, 59, 999);
    report.totalUnits = 1;
    report.request = "{}";
    report.reply = "{\"Report\":{}}";

    const std::int64_t a = journal().Store(receipt);
    const std::int64_t b = journal().Store(lostReply);
    const std::int64_t c = journal().Store(report);
    // Ids grow in the order entries are stored, which newest-first paging relies on.
    EXPECT_LT(a, b);
    EXPECT_LT(b, c);
    reopen();

    // Position names come back one line each: the newline inside "Нан\nбелый" is read as a space,
    // so the expectation is adjusted after storing.
    receipt.positionNames = {"Қымыз 0,5 л", "Нан белый"};  // one line each
    test::ExpectSameEntry(*journal().Get(a), receipt);
    test::ExpectSameEntry(*journal().Get(b), lostReply);
    test::ExpectSameEntry(*journal().Get(c), report);
    // An id past the last stored entry gives an empty result.
    EXPECT_FALSE(journal().Get(c + 1));
}

TEST_F(JournalTest, refusesWhatCannotBeStored) {
    JournalEntry withBoth = test::SampleReceipt(1);
    // Setting withoutReply while the sample still carries a reply makes Store throw
    // std::invalid_argument.
    withBoth.withoutReply = true;
    EXPECT_THROW(journal().Store(withBoth), std::invalid_argument);
    JournalEntry unknownKind = test::SampleReceipt(2);
    unknownKind.kind = static_cast<DocumentKind>(99);
    EXPECT_THROW(journal().Store(unknownKind), std::invalid_argument);
    // A batch with one bad entry stores none.
    EXPECT_THROW(journal().StoreAll({test::SampleReceipt(3), withBoth}), std::invalid_argument);
    // The valid third sample of the refused batch was not stored either, so the journal is still
    // empty.
    EXPECT_TRUE(journal().Page({}, 0, 10).items.empty());
}

TEST_F(JournalTest, pagesGoNewestFirstWithoutGapsOrRepeats) {
    std::vector<JournalEntry> entries;
    // kkmId n % 3 spreads the 23 entries over cash boxes 0, 1 and 2 without affecting their order.
    for (int n = 1; n <= 23; ++n) entries.push_back(test::SampleReceipt(n, n % 3));
    const std::vector<std::int64_t> ids = journal().StoreAll(entries);
    std::vector<std::int64_t> newestFirst(ids.rbegin(), ids.rend());

    EXPECT_EQ(WalkPages({}, 10), newestFirst);
    // A limit equal to the count and a limit of 1 are the edges where a page ends exactly on the
    // last entry.
    EXPECT_EQ(WalkPages({}, 23), newestFirst);
    EXPECT_EQ(WalkPages({}, 1), newestFirst);

    const JournalPage first = journal().Page({}, 0, 5);
    ASSERT_EQ(first.items.size(), 5u);
    // The newest entry is the 23rd sample: cash box 23 % 3 = 2, and total 23 * 10'000 + 5'000 =
    // 235'000.
    EXPECT_EQ(first.items[0].documentNumber, 23);
    EXPECT_EQ(first.items[0].kkmName, "Касса №2");
    EXPECT_EQ(first.items[0].totalUnits, 235'000);
    EXPECT_EQ(first.items[0].dateTime, entries[22].dateTime);
    EXPECT_TRUE(first.hasMore);
    // A zero limit returns no items.
    EXPECT_TRUE(journal().Page({}, 0, 0).items.empty());
}

// Documents numbered by what they hold; each case lists the document numbers found.
TEST_F(JournalTest, searchFindsNumberTotalOrPositionIgnoringCase) {
    // Totals are in ten-thousandths, as the case comments read them: 15'005'000 is 1500.50 and
    // 123'4567 is 123.4567.
    const struct {
        int number;
        std::int64_t total;
        std::vector<std::string> positions;
    } documents[] = {
        {1, 15'005'000, {"Молоко «Простоквашино» 2,5%"}},
        {11500, 990'000, {"ҚАЗАҚ ШАЙЫ"}},
        {3, 10'000, {"Ёлочная игрушка", "Әйран", "Конфеты \"Рахат\""}},
        {4, 123'4567, {"ІРІМШІК"}},
        {5, 20'000, {"Ұн", "Үтік", "Һ-тест", "ӨРІК", "ҒАЛАМ", "ҢҢ"}},
    };
    // Each sample is made from its document number, then its total and positions are replaced, so
    // only those fields and the number carry the searched text.
    for (const auto& d : documents) {
        JournalEntry e = test::SampleReceipt(d.number);
        e.totalUnits = d.total;
        e.positionNames = d.positions;
        journal().Store(e);
    }
    const struct {
        const char* search;
        std::set<std::int64_t> numbers;
    } cases[] = {
        {"1500", {1, 11500}},  // the total 1500.50 and the document number
        {"1500.50", {1}},
        {"1500,50", {1}},  // a decimal comma as a cashier types it
        {"1500.5", {1}},
        {"123.4567", {4}},
        {"99.00", {11500}},
        {"қазақ", {11500}},
        {"ҚаЗаҚ шайы", {11500}},
        {"елочная", {3}},  // ё found by е
        {"ӘЙРАН", {3}},
        {"ірімшік", {4}},
        {"ұн", {5}},
        {"ҮТІК", {5}},
        {"һ-", {5}},
        {"өрік", {5}},
        {"ғалам", {5}},
        {"ңң", {5}},
        {"2,5%", {1}},
        {"ты \"рах", {3}},  // a quote inside the searched text
        {"1,00", {3}},      // the total 1.00, through the index this time
        {"  молоко   «прост ", {1}},
        {"ТОВАР", {}},  // the sample's own names were replaced
        {"нет такого", {}},
        {"", {1, 11500, 3, 4, 5}},
    };
    for (const auto& c : cases) {
        std::set<std::int64_t> found;
        // A limit of 100 holds every stored document, so found is the whole result, not one page
        // of it.
        for (const JournalSummary& s : journal().Page({.search = c.search}, 0, 100).items)
            found.insert(s.documentNumber);
        EXPECT_EQ(found, c.numbers) << "search \"" << c.search << "\"";
    }
}

TEST_F(JournalTest, cashierSeesOnlyTheirCashBoxesPageByPage) {
    std::vector<JournalEntry> entries;
    // Cash box 100 + n % 3 puts ten entries in each of boxes 100, 101 and 102.
    for (int n = 1; n <= 30; ++n) entries.push_back(test::SampleReceipt(n, 100 + n % 3));
    const std::vector<std::int64_t> ids = journal().StoreAll(entries);
    // Builds the expected ids newest first. It keeps entries whose box is listed and whose
    // document number contains the search text.
    const auto expected = [&](std::set<std::int64_t> boxes, const std::string& search) {
        std::vector<std::int64_t> out;
        for (std::size_t i = ids.size(); i-- > 0;) {
            const bool boxOk = boxes.count(entries[i].kkmId) != 0;
            const bool searchOk =
                search.empty() ||
                std::to_string(entries[i].documentNumber).find(search) != std::string::npos;
            if (boxOk && searchOk) out.push_back(ids[i]);
        }
        return out;
    };
    const struct {
        std::vector<std::int64_t> boxes;
        std::string search;
    } cases[] = {
        {{100}, ""}, {{100, 102}, ""}, {{101}, "2"}, {{100, 101, 102}, "1"}, {{999}, ""},
    };
    for (const auto& c : cases) {
        const JournalFilter filter{.search = c.search, .cashBoxes = c.boxes};
        // Limits 1, 4 and 50 check that filtering keeps the cursor right: one entry per page,
        // pages that end inside a run of one box, and a single page for all.
        for (const int limit : {1, 4, 50})
            EXPECT_EQ(WalkPages(filter, limit),
                      expected({c.boxes.begin(), c.boxes.end()}, c.search))
                << "boxes " << c.boxes.size() << " search " << c.search << " limit " << limit;
    }
    // An empty list of boxes means a cashier with no cash box sees nothing, while nullopt means no
    // restriction and returns all 30 entries.
    EXPECT_TRUE(journal().Page({.cashBoxes = std::vector<std::int64_t>{}}, 0, 50).items.empty());
    EXPECT_EQ(journal().Page({.cashBoxes = std::nullopt}, 0, 50).items.size(), 30u);
}

}  // namespace
