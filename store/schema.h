#pragma once
// The tables of the local database by schema version. Stored numbers (kinds, operations, VAT)
// are the enumerations' explicit values in journal.h and goods.h: never renumber them.

#include <string_view>
#include <vector>

namespace tellary::store::schema {

// Migrations()[v] takes a database from version v to v + 1 (index 0 creates it).
const std::vector<std::string_view>& Migrations();
// The step that keeps goods' VAT by rate (version 3): NULL for "no VAT", 0 for 0 %.
std::string_view GoodsVatByRate();
// Builds the journal's search index again from the documents, whatever state it is in.
std::string_view RebuildSearchIndex();
// The step to version 4: pending and undecided fiscal documents, and returns against their sale.
std::string_view WriteAheadAndReturns();
// The step to version 5: the cash drawer's openings on demand (store/drawer_log.h).
std::string_view DrawerOpenings();
// One SELECT per table naming every column the program reads at `version` (1 up to the current
// one); a schema that fails to prepare one of them is not ours to write into or migrate.
const std::vector<std::string_view>& Probes(int version);

}  // namespace tellary::store::schema
