// What became of the fiscal calls an earlier run left pending: after a sign-in, the pending
// entries of the signed-in operator's cash boxes whose process is gone are checked against one
// fresh read of the cash boxes, by the comparison a lost reply gets, and the cashier is told of
// each with its sum and time: registered (kept as a document without image), not registered
// (removed), or not decidable (kept in the journal as unchecked until an X report settles it).

#include <QPointer>
#include <algorithm>
#include <exception>

#include "core/datetime.h"
#include "fiscal/lost_reply_check.h"
#include "fiscal/ticket_amounts.h"
#include "records/kkm_operator.h"
#include "store/journal.h"
#include "store/process_owner.h"
#include "ui/command_call.h"
#include "ui/dialog_layout.h"
#include "ui/journal_recorder.h"
#include "ui/local_data.h"
#include "ui/log.h"
#include "ui/off_thread.h"
#include "ui/tr_text.h"

namespace tellary {
namespace {

struct TOrphan {
    store::JournalEntry entry;
    std::optional<TPendingCheck> check;
};

struct TResolved {
    store::DocumentKind kind = store::DocumentKind::Receipt;
    std::int64_t totalUnits = 0;
    DateTime sent;
    TLostReplyVerdict verdict;
};

std::vector<TOrphan> FindOrphans(const std::shared_ptr<store::LocalDatabase>& database,
                                 bool everyCashBox, const std::vector<std::int64_t>& cashBoxes) {
    std::vector<TOrphan> orphans;
    try {
        store::Journal journal(database);
        for (const store::PendingEntry& pending : journal.Unsettled(store::EntryState::Pending)) {
            // A call of a live process (another window, or one of ours) is still on its way.
            if (store::IsOwnerAlive(pending.check.owner)) continue;
            const bool ours = everyCashBox || std::find(cashBoxes.begin(), cashBoxes.end(),
                                                        pending.summary.kkmId) != cashBoxes.end();
            if (!ours) continue;
            std::optional<store::JournalEntry> entry = journal.Get(pending.summary.id);
            if (!entry) continue;
            orphans.push_back({std::move(*entry), ReadPendingCheck(pending.check.data)});
        }
    } catch (const std::exception& error) {
        qCWarning(lcWindow) << "pending documents cannot be read:" << error.what();
    }
    return orphans;
}

std::vector<TResolved> Judge(const std::vector<TOrphan>& orphans, const TCommandReply& reply,
                             TJournalRecorder& recorder) {
    std::vector<TResolved> results;
    for (const TOrphan& orphan : orphans) {
        TResolved r{orphan.entry.kind, orphan.entry.totalUnits, orphan.entry.dateTime, {}};
        if (orphan.check) {
            const std::optional<TCashBoxCounters> after =
                CashBoxCountersFromReply(reply.http, orphan.check->kkmOfdId);
            const TOtherDocuments others =
                after ? recorder.OthersOf(orphan.entry.id, *orphan.check, *after)
                      : TOtherDocuments{};
            r.verdict = JudgeLostReply(orphan.check->before, after, orphan.check->effect, others);
        }
        const TJournalRecorder::Handle handle = recorder.Adopt(orphan.entry);
        switch (r.verdict.outcome) {
            case TLostReplyOutcome::Registered:
                recorder.CompleteWithoutReply(handle, r.verdict.shiftNumber,
                                              r.verdict.documentNumber);
                break;
            case TLostReplyOutcome::NotRegistered:
                recorder.Discard(handle);
                break;
            case TLostReplyOutcome::Unknown:
                recorder.MarkUndecided(handle);
                break;
        }
        results.push_back(r);
    }
    return results;
}

TText Line(const TResolved& r) {
    const QString sum = QString::fromStdString(tickets::FormatTengeUnits(r.totalUnits));
    const QString when = QString::fromStdString(FormatPattern(r.sent, "dd.mm.yyyy hh:nn"));
    const bool deposit = r.kind == store::DocumentKind::Deposit;
    const bool withdrawal = r.kind == store::DocumentKind::Withdrawal;
    switch (r.verdict.outcome) {
        case TLostReplyOutcome::Registered: {
            const TText text =
                deposit      ? TText::translate("TLocalData",
                                                "Внесение на %1 от %2 зарегистрировано: документ № %3 "
                                                     "в смене № %4.")
                : withdrawal ? TText::translate("TLocalData",
                                                "Изъятие на %1 от %2 зарегистрировано: документ "
                                                "№ %3 в смене № %4.")
                             : TText::translate("TLocalData",
                                                "Чек на %1 от %2 зарегистрирован: документ № %3 в "
                                                "смене № %4. Не отправляйте его повторно.");
            return text.arg(sum).arg(when).arg(r.verdict.documentNumber).arg(r.verdict.shiftNumber);
        }
        case TLostReplyOutcome::NotRegistered: {
            const TText text =
                deposit
                    ? TText::translate("TLocalData", "Внесение на %1 от %2 не зарегистрировано.")
                : withdrawal
                    ? TText::translate("TLocalData", "Изъятие на %1 от %2 не зарегистрировано.")
                    : TText::translate("TLocalData", "Чек на %1 от %2 не зарегистрирован.");
            return text.arg(sum).arg(when);
        }
        case TLostReplyOutcome::Unknown:
            break;
    }
    const TText text =
        deposit      ? TText::translate("TLocalData",
                                        "Не удалось проверить, зарегистрировано ли внесение на %1 от "
                                             "%2. Снимите X-отчет и сверьте; в журнале документов оно "
                                             "отмечено как непроверенное.")
        : withdrawal ? TText::translate("TLocalData",
                                        "Не удалось проверить, зарегистрировано ли изъятие на %1 "
                                        "от %2. Снимите X-отчет и сверьте; в журнале документов "
                                        "оно отмечено как непроверенное.")
                     : TText::translate("TLocalData",
                                        "Не удалось проверить, зарегистрирован ли чек на %1 от %2. "
                                        "Снимите X-отчет и сверьте; в журнале документов он "
                                        "отмечен как непроверенный.");
    return text.arg(sum).arg(when);
}

}  // namespace

void TLocalData::ResolvePending(const TKKMOperator& signedIn, TCommandCaller& caller) {
    const bool everyCashBox = signedIn.role == TKKMOperatorRole::lrAdministrator;
    const std::vector<std::int64_t> cashBoxes = signedIn.bindings;
    QPointer<TCommandCaller> guard(&caller);
    WhenOpen(this, [this, guard, everyCashBox, cashBoxes](const Database& database) {
        if (!database) return;
        RunOffThread(
            this,
            [database, everyCashBox, cashBoxes] {
                return FindOrphans(database, everyCashBox, cashBoxes);
            },
            [this, guard](std::vector<TOrphan>& orphans) {
                if (orphans.empty() || !guard) return;
                TCallOptions options;
                options.exclusive = QStringLiteral("GetKKMList/pending");
                options.Read(
                    [recorder = FRecorder, orphans](const TCommandReply& reply) {
                        return Judge(orphans, reply, *recorder);
                    },
                    [this](std::vector<TResolved>& results) {
                        // Each line follows the interface language while the dialog is open.
                        TText body;
                        for (const TResolved& r : results)
                            body = body.isEmpty() ? Line(r)
                                                  : body + TText(QStringLiteral("\n\n")) + Line(r);
                        ShowMessageDialog(
                            FWindow,
                            TText::translate("TLocalData", "Документы, оставшиеся без ответа"),
                            body, nullptr, TDialogKind::dkOk);
                        emit pendingResolved();
                    });
                guard->Start(this, guard->Request("GetKKMList"), std::move(options));
            });
    });
}

}  // namespace tellary
