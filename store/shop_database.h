#pragma once
// The shop's shared database on a PostgreSQL server: one goods catalog and one journal for
// every till of the shop. The till's own SQLite database (store/local_database.h) stays where
// sales are written first; this is where they end up (store/shop_sync.h forwards them) and
// where the shop's catalog is kept.
//
//   ShopAddress address = ParseShopAddress(settings.SharedDatabase);
//   ShopOpenResult opened = ShopDatabase::Open(address);   // on a worker: it waits for the net
//   if (opened.status == ShopOpenStatus::NewerSchema) ...stay on the local copy, say so
//   ShopDatabase::Counts n = opened.database->Count();
//
// Opening creates the tables in an empty database and upgrades an older schema, in one
// transaction under a lock, so two tills opening at once do not both migrate; a schema newer
// than this program's is refused and left untouched.
//
// Threads: calls may come from any thread; they take turns on the one connection. Every call
// waits for the network: never call from the window's thread. A connection that broke is opened
// again by the next call.
//
// Errors: calls throw ShopError (the server's words, the password masked); lost() tells a
// server that went away (the till carries on with its local copy) from a refusal.

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "store/goods.h"
#include "store/journal.h"
#include "store/shop_address.h"

namespace tellary::store {

class ShopError : public StoreError {
public:
    ShopError(const std::string& what, bool lost) : StoreError(what), lost_(lost) {}
    // The connection is gone (server down, network cut, time-out): nothing was done on the
    // server beyond what an earlier acknowledged call did.
    bool lost() const { return lost_; }

private:
    bool lost_;
};

enum class ShopOpenStatus {
    Opened,       // tables found at this program's version, or created in an empty database
    Upgraded,     // an older schema (serverVersion) was brought up to this program's
    NewerSchema,  // written by a newer program (serverVersion): refused and left untouched
    BadAddress,   // the address is empty or unreadable (error)
    Unreachable,  // no server answered (error)
    Refused,      // the server answered and refused: password, rights, no such database (error)
};

struct ShopOpenResult {
    ShopOpenStatus status = ShopOpenStatus::BadAddress;
    std::shared_ptr<class ShopDatabase> database;  // Opened and Upgraded only
    int serverVersion = 0;  // the version found on the server before opening (0: empty)
    std::string error;      // the server's or libpq's words, without the password
};

// A document of a till as the shop's journal keeps it.
struct ShopDocument {
    std::string tillId;    // the till's own id (Journal::TillId())
    std::int64_t localId;  // its id in that till's journal
    JournalEntry entry;
};

// One row of the shop's journal list: the document and the till that kept it.
struct ShopJournalRow {
    JournalSummary summary;  // id: the shop database's own
    std::string tillName;
};

struct ShopJournalPage {
    std::vector<ShopJournalRow> items;  // newest first
    bool hasMore = false;
};

class ShopDatabase {
public:
    static constexpr int kSchemaVersion = 2;

    static ShopOpenResult Open(const ShopAddress& address);

    ~ShopDatabase();
    ShopDatabase(const ShopDatabase&) = delete;
    ShopDatabase& operator=(const ShopDatabase&) = delete;

    const ShopAddress& address() const { return address_; }

    struct Counts {
        std::int64_t goods = 0;
        std::int64_t documents = 0;
    };
    Counts Count();

    // The catalog: the same rules as GoodsCatalog's (CheckGood, barcodes unique across the
    // shop, blanks around them ignored).
    GoodWrite AddGood(const Good& good);
    GoodProblem UpdateGood(const Good& good);
    bool DeleteGood(std::int64_t id);
    std::vector<Good> AllGoods();
    // As GoodsCatalog::ImportByBarcode, but the whole import is one transaction: a connection
    // lost half-way leaves the catalog as it was. Two tills importing at once each see their
    // goods in, once: a barcode is added by one and updated by the other, never doubled.
    ImportCounts ImportByBarcode(const std::vector<Good>& goods, const GoodFields& carried);

    // Takes the documents into the shop's journal in one transaction and returns how many were
    // new. A document the journal already has (the same till and local id, or the same cash
    // box, kind, shift and number) is left as it is: sending again after a lost acknowledgement
    // never doubles it. A return marks its sale (sent by the same till) returned.
    int Forward(const std::string& tillName, const std::vector<ShopDocument>& documents);

    // The shop's documents, newest first, by keyset pagination as Journal::Page.
    ShopJournalPage Page(const JournalFilter& filter, std::int64_t beforeId, int limit);
    std::optional<JournalEntry> Get(std::int64_t id);

private:
    explicit ShopDatabase(ShopAddress address);
    template <typename Work>
    auto Run(Work work);

    ShopAddress address_;
    struct Connection;  // the open PostgreSQL connection, null until a call needs one
    std::mutex mutex_;
    std::unique_ptr<Connection> connection_;
};

}  // namespace tellary::store
