#include "store/shop_schema.h"

namespace tellary::store::shop_schema {

namespace {

// Goods as every till of the shop sells them, and the documents the tills forwarded. A
// document is the shop's once: a till sends each of its documents until the server says it
// has it, so the same (till, local id) arriving again is the same document, and a fiscal
// document's numbers (cash box, shift, number) name it whichever till sent it. A return names
// its sale by the local id of the till that kept both (return_of).
constexpr std::string_view kVersion1 = R"sql(
CREATE TABLE goods(
    id BIGSERIAL PRIMARY KEY,
    barcode TEXT UNIQUE CHECK (barcode <> ''),
    name TEXT NOT NULL CHECK (name <> ''),
    price BIGINT NOT NULL CHECK (price >= 0),
    section INTEGER NOT NULL CHECK (section BETWEEN 1 AND 32),
    unit_code TEXT NOT NULL,
    vat INTEGER CHECK (vat IS NULL OR vat BETWEEN 0 AND 99),
    product_id TEXT NOT NULL,
    marking BOOLEAN NOT NULL
);
CREATE TABLE journal(
    id BIGSERIAL PRIMARY KEY,
    till_id TEXT NOT NULL,
    till_name TEXT NOT NULL,
    local_id BIGINT NOT NULL,
    kind INTEGER NOT NULL,
    kkm_id BIGINT NOT NULL,
    kkm_ofd_id BIGINT NOT NULL,
    kkm_name TEXT NOT NULL,
    shift_number BIGINT NOT NULL,
    document_number BIGINT NOT NULL,
    fiscal_sign TEXT NOT NULL,
    date_time_ms BIGINT NOT NULL,
    total BIGINT NOT NULL,
    operator_name TEXT NOT NULL,
    operation INTEGER NOT NULL,
    without_reply BOOLEAN NOT NULL,
    return_of BIGINT,
    returned INTEGER NOT NULL,
    positions TEXT NOT NULL,
    request BYTEA NOT NULL,
    reply BYTEA,
    client_id TEXT NOT NULL,
    advertising TEXT NOT NULL,
    UNIQUE (till_id, local_id)
);
CREATE UNIQUE INDEX journal_document ON journal(kkm_ofd_id, kind, shift_number, document_number)
    WHERE document_number > 0;
CREATE INDEX journal_by_cash_box ON journal(kkm_id, id);
)sql";

// The journal's search, as the local one searches: the folded number, total and position
// names, found by any part of three letters or more through a trigram index (pg_trgm ships
// with the server and a database owner may create it).
constexpr std::string_view kVersion2 = R"sql(
CREATE EXTENSION IF NOT EXISTS pg_trgm;
ALTER TABLE journal ADD COLUMN search TEXT NOT NULL DEFAULT '';
CREATE INDEX journal_search ON journal USING gin (search gin_trgm_ops);
)sql";

}  // namespace

const std::vector<std::string_view>& Migrations() {
    static const std::vector<std::string_view> steps = {kVersion1, kVersion2};
    return steps;
}

}  // namespace tellary::store::shop_schema
