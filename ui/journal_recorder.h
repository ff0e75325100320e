#pragma once
// Keeps every document the configurator registers or receives in the journal of documents
// (store/journal.h), from the command call's worker, before the viewer opens: what reprints it
// (the reply as received, the request that was sent) and what the journal page lists.
//
//   TJournalDocument document{kind, box id, box ofd_id, box name, request body};
//   options.Read([recorder = window.localData()->recorder(), document](const TCommandReply& r) {
//       const bool kept = recorder->Record(document, r.http.Response_Body);
//       ...draw the document...
//   }, [this](...) { if (!kept) window.localData()->TellNotKept(); ...show it... });
//
// Storing never stands in the way of the fiscal operation: a document that cannot be stored is
// logged, Record returns false and the page tells the user once (TLocalData::TellNotKept).
// Calls may come from any thread; a call made while the database is still opening waits for it.

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "store/journal.h"

namespace tellary {

namespace documents {
enum class TDocumentKind;
}

// The journal's kind of a drawn document.
store::DocumentKind JournalKindOf(documents::TDocumentKind kind);

// What the page that sent the command knows about the document.
struct TJournalDocument {
    store::DocumentKind kind = store::DocumentKind::Receipt;
    std::int64_t kkmId = 0;  // the cash box's `id` (0 when the page does not know it)
    std::int64_t kkmOfdId = 0;
    std::string kkmName;
    std::string request;  // the body that was sent
    // A receipt's buyer and advertising text, which it prints and the reply does not carry.
    std::string clientId;
    std::string advertisingText;
};

// The request as the journal keeps it: the body that was sent with its PIN left out (a PIN is
// never written to a file). A body that is not a JSON object is kept as it is.
std::string RequestWithoutPin(const std::string& body);

class TJournalRecorder {
public:
    // How long a call waits for a database that is still opening.
    static constexpr std::chrono::seconds kOpenWait{10};

    // Called once by the holder of the database when opening ended, with nullptr when it could
    // not be opened: calls then return false at once.
    void SetDatabase(std::shared_ptr<store::LocalDatabase> database);

    // Lists the reply and stores it with the document; false when it was not stored (no
    // database, a reply that cannot be listed, a failed write).
    bool Record(const TJournalDocument& document, const std::string& reply);
    // A receipt found registered after its reply was lost: its numbers, no reply and no image.
    bool RecordWithoutReply(const TJournalDocument& document, std::int32_t shiftNumber,
                            std::int32_t documentNumber);

    // The id of the last document stored, 0 before any: the journal page reloads when it moved.
    std::int64_t LastStoredId() const;

private:
    std::shared_ptr<store::LocalDatabase> Database();
    bool Store(const store::JournalEntry& entry);

    mutable std::mutex FMutex;
    std::condition_variable FOpened;
    bool FReady = false;
    std::shared_ptr<store::LocalDatabase> FDatabase;
    std::int64_t FLastId = 0;
};

}  // namespace tellary
