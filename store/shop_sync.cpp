#include "store/shop_sync.h"

#include "store/goods.h"
#include "store/journal.h"

namespace tellary::store {

SyncReport SyncWithShop(const std::shared_ptr<LocalDatabase>& local, ShopDatabase& shop,
                        const std::string& tillName, const SyncOptions& options) {
    SyncReport report;
    Journal journal(local);
    const std::string tillId = journal.TillId();
    try {
        for (;;) {
            const std::vector<JournalEntry> batch = journal.NotSentToShop(options.batch);
            if (batch.empty()) break;
            std::vector<ShopDocument> documents;
            std::vector<std::int64_t> ids;
            documents.reserve(batch.size());
            for (const JournalEntry& e : batch) {
                documents.push_back({tillId, e.id, e});
                // A return carries what its sale says now: the journal keeps the sale's state,
                // not what each return made of it.
                if (e.returnOf != 0)
                    if (const std::optional<JournalEntry> sale = journal.Get(e.returnOf))
                        documents.back().entry.saleReturnedAfter = sale->returned;
                ids.push_back(e.id);
            }
            report.sent += shop.Forward(tillName, documents);
            journal.MarkSentToShop(ids);
            if (static_cast<int>(batch.size()) < options.batch) break;
        }
        // With nothing to send, ask anyway: the window says whether the server answers.
        if (report.sent == 0) shop.Count();
        if (options.refreshCatalog) {
            GoodsCatalog(local).ReplaceAll(shop.AllGoods());
            report.catalogRefreshed = true;
        }
    } catch (const ShopError& e) {
        report.lost = e.lost();
        report.error = e.what();
    }
    report.waiting = journal.CountNotSentToShop();
    return report;
}

}  // namespace tellary::store
