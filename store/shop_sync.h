#pragma once
// What a till does with the shop database while it answers: it sends the documents of its own
// journal that the shop does not have yet, and refreshes its copy of the shop's catalog. Sales
// never wait for this: they are written to the local journal first (store/journal.h), and a
// round of this runs on a worker whenever the window finds time.
//
//   SyncReport r = SyncWithShop(localDb, shopDb, tillName);
//   ...the window shows r.waiting documents waiting, and r.error when the server is gone
//
// Exactly once: a document is marked sent locally only after the server committed it, and the
// server takes a document it already has as done (store/shop_database.h). A till killed between
// the server's commit and its own mark sends it again at the next round, and nothing doubles.

#include <cstdint>
#include <memory>
#include <string>

#include "store/local_database.h"
#include "store/shop_database.h"

namespace tellary::store {

struct SyncReport {
    std::int64_t sent = 0;     // documents the shop database took in this round
    std::int64_t waiting = 0;  // documents of this till the shop database has not taken yet
    bool catalogRefreshed = false;
    bool lost = false;  // the server went away during the round (error says how)
    std::string error;  // empty when the round went through
};

struct SyncOptions {
    bool refreshCatalog = true;
    int batch = 500;  // documents per transaction on the server
};

// Does not throw for the server's failures (they are in the report); a local database that
// fails throws StoreError as every local call does.
SyncReport SyncWithShop(const std::shared_ptr<LocalDatabase>& local, ShopDatabase& shop,
                        const std::string& tillName, const SyncOptions& options = {});

}  // namespace tellary::store
