#include "store/schema.h"

namespace tellary::store::schema {

namespace {

// The listing columns, the search text, and the bodies with the position names (kilobytes
// each) live in tables of their own, so that a search that reads every document reads only the
// narrow search rows (about 17 MB for 100,000 documents) and a page only the listing.
// `search` holds the document number, the total and the position names folded for search
// (store/search_text.h); journal_fts indexes it by trigrams (its content is journal_search;
// whoever changes or deletes a search row takes its old text out of the index first). `name_key` of
// goods is the folded name in the alphabet's order.
constexpr std::string_view kVersion1 = R"sql(
CREATE TABLE journal(
    id INTEGER PRIMARY KEY,
    kind INTEGER NOT NULL,
    kkm_ofd_id INTEGER NOT NULL,
    kkm_name TEXT NOT NULL,
    shift_number INTEGER NOT NULL,
    document_number INTEGER NOT NULL,
    fiscal_sign TEXT NOT NULL,
    date_time TEXT NOT NULL,
    date_time_ms INTEGER NOT NULL,
    total INTEGER NOT NULL,
    operator_name TEXT NOT NULL,
    operation INTEGER NOT NULL,
    without_reply INTEGER NOT NULL CHECK (without_reply IN (0, 1))
);
CREATE INDEX journal_by_cash_box ON journal(kkm_ofd_id, id);
CREATE TABLE journal_search(
    id INTEGER PRIMARY KEY REFERENCES journal(id) ON DELETE CASCADE,
    search TEXT NOT NULL
);
CREATE VIRTUAL TABLE journal_fts USING fts5(
    search, content='journal_search', content_rowid='id', tokenize='trigram case_sensitive 1'
);
CREATE TABLE journal_body(
    id INTEGER PRIMARY KEY REFERENCES journal(id) ON DELETE CASCADE,
    positions TEXT NOT NULL,
    request BLOB NOT NULL,
    reply BLOB
);
CREATE TABLE goods(
    id INTEGER PRIMARY KEY,
    barcode TEXT UNIQUE CHECK (barcode <> ''),
    name TEXT NOT NULL CHECK (name <> ''),
    price INTEGER NOT NULL CHECK (price >= 0),
    section INTEGER NOT NULL CHECK (section BETWEEN 1 AND 32),
    unit_code TEXT NOT NULL,
    vat INTEGER NOT NULL CHECK (vat IN (0, 12)),
    product_id TEXT NOT NULL,
    marking INTEGER NOT NULL CHECK (marking IN (0, 1)),
    name_key TEXT NOT NULL,
    search TEXT NOT NULL
);
CREATE INDEX goods_by_name ON goods(name_key, id);
)sql";

// The cash box's own id beside its OFD id (a cashier's journal follows the cash boxes bound to
// them, which the core names by id), and what a receipt's copy prints besides the reply: the
// buyer's number and the advertising text. Rows kept before have neither.
constexpr std::string_view kVersion2 = R"sql(
ALTER TABLE journal ADD COLUMN kkm_id INTEGER NOT NULL DEFAULT 0;
DROP INDEX journal_by_cash_box;
CREATE INDEX journal_by_cash_box ON journal(kkm_id, id);
ALTER TABLE journal_body ADD COLUMN client_id TEXT NOT NULL DEFAULT '';
ALTER TABLE journal_body ADD COLUMN advertising TEXT NOT NULL DEFAULT '';
)sql";

// Goods keep their VAT as the rate in percent: 0 is now 0 % and "no VAT" is NULL (it was 0, when
// 12 % was the only rate). The set of rates is the rate table's (core/vat_rates.h), checked
// when a good is written, so that the next rate needs no new constraint. SQLite changes a CHECK
// only by building the table again; nothing refers to goods, and its one index is made anew.
constexpr std::string_view kGoodsVatByRate = R"sql(
CREATE TABLE goods_by_rate(
    id INTEGER PRIMARY KEY,
    barcode TEXT UNIQUE CHECK (barcode <> ''),
    name TEXT NOT NULL CHECK (name <> ''),
    price INTEGER NOT NULL CHECK (price >= 0),
    section INTEGER NOT NULL CHECK (section BETWEEN 1 AND 32),
    unit_code TEXT NOT NULL,
    vat INTEGER CHECK (vat IS NULL OR vat BETWEEN 0 AND 99),
    product_id TEXT NOT NULL,
    marking INTEGER NOT NULL CHECK (marking IN (0, 1)),
    name_key TEXT NOT NULL,
    search TEXT NOT NULL
);
INSERT INTO goods_by_rate(id, barcode, name, price, section, unit_code, vat, product_id, marking,
                          name_key, search)
    SELECT id, barcode, name, price, section, unit_code, NULLIF(vat, 0), product_id, marking,
           name_key, search
    FROM goods;
DROP TABLE goods;
ALTER TABLE goods_by_rate RENAME TO goods;
CREATE INDEX goods_by_name ON goods(name_key, id);
)sql";

}  // namespace

// Fiscal calls are written ahead: a receipt, deposit or withdrawal is kept as a pending row
// (state 1) before its request leaves, with what the check after a lost reply needs and the
// process that sent it; the reply turns the row into a document (state 0), a check that
// cannot decide leaves it undecided (state 2). A return names the sale it returns (return_of),
// and the sale says how much of it was returned (returned: 0 nothing, 1 a part, 2 all).
std::string_view WriteAheadAndReturns() {
    return R"sql(
ALTER TABLE journal ADD COLUMN state INTEGER NOT NULL DEFAULT 0 CHECK (state IN (0, 1, 2));
ALTER TABLE journal ADD COLUMN return_of INTEGER REFERENCES journal(id) ON DELETE SET NULL;
ALTER TABLE journal ADD COLUMN returned INTEGER NOT NULL DEFAULT 0 CHECK (returned IN (0, 1, 2));
CREATE INDEX journal_returns ON journal(return_of) WHERE return_of IS NOT NULL;
CREATE INDEX journal_unsettled ON journal(state) WHERE state <> 0;
CREATE TABLE journal_pending(
    id INTEGER PRIMARY KEY REFERENCES journal(id) ON DELETE CASCADE,
    owner TEXT NOT NULL,
    check_data TEXT NOT NULL
);
)sql";
}

// The trigram index built anew from journal_search. Its own tables are emptied to the state FTS5
// creates (the averages and an empty structure record) first: 'rebuild' alone needs the index's
// structure record to be readable, and a damaged one is what this mends.
std::string_view RebuildSearchIndex() {
    return R"sql(
DELETE FROM journal_fts_data;
DELETE FROM journal_fts_idx;
DELETE FROM journal_fts_docsize;
INSERT INTO journal_fts_data(id, block) VALUES (1, x''), (10, x'00000000000000');
INSERT INTO journal_fts(journal_fts) VALUES ('rebuild');
)sql";
}

// The cash drawer opened on demand, without a document: who and when, kept beside the
// documents and never deleted with them.
std::string_view DrawerOpenings() {
    return R"sql(
CREATE TABLE drawer_openings(
    id INTEGER PRIMARY KEY,
    date_time TEXT NOT NULL,
    date_time_ms INTEGER NOT NULL,
    operator_name TEXT NOT NULL,
    printer_name TEXT NOT NULL
);
)sql";
}

std::string_view GoodsVatByRate() { return kGoodsVatByRate; }

// A till that joins a shop database sends it every document it keeps, once: shop_sent holds
// those the server acknowledged. The till's id tells its documents from other tills' there; it is
// made once, with the database, and never changes.
constexpr std::string_view kShopForwarding = R"sql(
CREATE TABLE shop_sent(id INTEGER PRIMARY KEY REFERENCES journal(id) ON DELETE CASCADE);
CREATE TABLE till(id TEXT NOT NULL);
INSERT INTO till(id) VALUES (lower(hex(randomblob(16))));
)sql";

const std::vector<std::string_view>& Migrations() {
    static const std::vector<std::string_view> steps = {kVersion1,        kVersion2,
                                                        GoodsVatByRate(), WriteAheadAndReturns(),
                                                        DrawerOpenings(), kShopForwarding};
    return steps;
}

const std::vector<std::string_view>& Probes(int version) {
    static const std::vector<std::string_view> first = {
        "SELECT id, kind, kkm_ofd_id, kkm_name, shift_number, document_number, fiscal_sign, "
        "date_time, date_time_ms, total, operator_name, operation, without_reply FROM journal "
        "LIMIT 0",
        "SELECT id, search FROM journal_search LIMIT 0",
        "SELECT id, positions, request, reply FROM journal_body LIMIT 0",
        "SELECT rowid FROM journal_fts WHERE journal_fts MATCH 'abc' LIMIT 0",
        "SELECT id, barcode, name, price, section, unit_code, vat, product_id, marking, name_key, "
        "search FROM goods LIMIT 0",
    };
    static const std::vector<std::string_view> second = {
        "SELECT id, kind, kkm_ofd_id, kkm_name, shift_number, document_number, fiscal_sign, "
        "date_time, date_time_ms, total, operator_name, operation, without_reply, kkm_id "
        "FROM journal LIMIT 0",
        "SELECT id, search FROM journal_search LIMIT 0",
        "SELECT id, positions, request, reply, client_id, advertising FROM journal_body LIMIT 0",
        "SELECT rowid FROM journal_fts WHERE journal_fts MATCH 'abc' LIMIT 0",
        "SELECT id, barcode, name, price, section, unit_code, vat, product_id, marking, name_key, "
        "search FROM goods LIMIT 0",
    };
    static const std::vector<std::string_view> fourth = [] {
        std::vector<std::string_view> probes = second;
        probes[0] =
            "SELECT id, kind, kkm_ofd_id, kkm_name, shift_number, document_number, fiscal_sign, "
            "date_time, date_time_ms, total, operator_name, operation, without_reply, kkm_id, "
            "state, return_of, returned FROM journal LIMIT 0";
        probes.push_back("SELECT id, owner, check_data FROM journal_pending LIMIT 0");
        return probes;
    }();
    static const std::vector<std::string_view> fifth = [] {
        std::vector<std::string_view> probes = fourth;
        probes.push_back(
            "SELECT id, date_time, date_time_ms, operator_name, printer_name FROM drawer_openings "
            "LIMIT 0");
        return probes;
    }();
    static const std::vector<std::string_view> current = [] {
        std::vector<std::string_view> probes = fifth;
        probes.push_back("SELECT id FROM shop_sent LIMIT 0");
        probes.push_back("SELECT id FROM till LIMIT 0");
        return probes;
    }();
    if (version == 1) return first;
    if (version <= 3) return second;
    if (version == 4) return fourth;
    if (version == 5) return fifth;
    return current;
}

}  // namespace tellary::store::schema
