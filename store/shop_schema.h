#pragma once
// The tables of the shop's PostgreSQL database by schema version, kept in shop_schema.version.
// Stored numbers (kinds, operations, VAT) are the enumerations' explicit values in journal.h
// and goods.h, as in the local database: never renumber them.

#include <string_view>
#include <vector>

namespace tellary::store::shop_schema {

// Migrations()[v] takes a database from version v to v + 1 (index 0 creates it).
const std::vector<std::string_view>& Migrations();

}  // namespace tellary::store::shop_schema
