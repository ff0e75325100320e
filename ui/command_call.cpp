#include "ui/command_call.h"

#include <QCoreApplication>
#include <QPointer>
#include <QThreadPool>
#include <QWidget>
#include <algorithm>
#include <atomic>
#include <exception>
#include <memory>

#include "core/settings.h"
#include "ui/core_texts.h"
#include "ui/dialog_layout.h"
#include "ui/log.h"
#include "ui/wait_layout.h"

namespace tellary {

struct TCommandCaller::Context {
    TCommandRequest request;
    TCallOptions options;
    TCoreAccess access;
    QPointer<const QObject> bound;  // the handlers' context object
    // The check of a fiscal command (lostReplyCheck), when it runs.
    std::optional<TLostReplyCheck> check;
    TLostReplyTiming timing;
    std::optional<TCashBoxCounters> before;
    // Filled on the worker.
    TCustomHTTPResponse reply;
    TReplyKind kind = TReplyKind::Ignored;
    std::int32_t code = 0;
    std::function<void()> use;              // what the reader made of a success
    std::optional<TLostReplyVerdict> lost;  // set when the reply was lost after sending
    TJournalRecorder::Handle pending = 0;   // the write-ahead entry of a fiscal call
};

namespace {

// The calls' own pool, a child of the application. Not the global pool: the application waits
// for every task of that one when it ends, so a call waiting on a silent core kept a closed
// program alive for up to the client's time-outs. This pool drops its calls instead.
class TCallPool : public QThreadPool {
public:
    explicit TCallPool(QObject* parent) : QThreadPool(parent) {
        // Calls wait up to the client's time-outs; a pool as small as the machine's core count
        // would queue a second call behind a hung first one.
        setMaxThreadCount(std::max(8, maxThreadCount()));
    }
    ~TCallPool() override { Abandon(); }

    void Abandon() {
        FAbandoned.store(true);
        clear();  // calls not started yet are never sent
        waitForDone();
    }
    bool Abandoned() const { return FAbandoned.load(); }

private:
    std::atomic<bool> FAbandoned{false};
};

TCallPool* Pool() {
    static QPointer<TCallPool> pool;
    if (pool.isNull()) pool = new TCallPool(QCoreApplication::instance());
    return pool.data();
}

}  // namespace

QThreadPool* CommandCallPool() { return Pool(); }

TCommandCaller::TCommandCaller(QWidget* window, TWaitLayout* overlay, TSettings& settings)
    : QObject(window), FWindow(window), FOverlay(overlay), FSettings(settings) {}

TCommandRequest TCommandCaller::Request(std::string command) const {
    return MakeRequest(std::move(command), FSettings.PinCode);
}

bool TCommandCaller::Start(const QObject* context, TCommandRequest request, TCallOptions options) {
    if (!options.exclusive.isEmpty()) {
        if (FExclusive.contains(options.exclusive)) return false;
        FExclusive.insert(options.exclusive);
    }
    auto call = std::make_shared<Context>();
    call->access = FSettings.Access();
    call->bound = context;
    call->request = std::move(request);
    call->options = std::move(options);
    if (call->options.lostReplyCheck && FLostReplyCheck) {
        call->check = call->options.lostReplyCheck;
        call->timing = FLostReplyTiming;
    }
    if (call->options.lostReplyCheck) call->options.quiet = false;
    ++FRunning;
    if (call->options.lostReplyCheck) ++FFiscalRunning;
    if (FOverlay != nullptr && !call->options.quiet) FOverlay->Show();

    QPointer<TCommandCaller> guard(this);
    TCallPool* pool = Pool();
    pool->start([call, guard, pool] {
        const std::function<bool()> abandoned = [pool] { return pool->Abandoned(); };
        Context& c = *call;
        bool unreachable = false;
        if (c.check) {
            TReadBefore read = ReadCountersBefore(c.access, c.check->kkmOfdId, c.timing, abandoned);
            c.before = std::move(read.counters);
            // Nothing of the read reached the core: the command would only wait for the same
            // failure, and the cashier is told at once. Nothing was sent, nothing registered.
            if (read.unreachable) {
                unreachable = true;
                c.reply = std::move(read.reply);
            }
        }
        if (pool->Abandoned()) return;
        const std::optional<TLostReplyCheck>& fiscal = c.options.lostReplyCheck;
        TJournalRecorder* journal = fiscal && fiscal->journal ? fiscal->journal.get() : nullptr;
        const TPendingCheck pendingCheck =
            fiscal ? TPendingCheck{fiscal->kkmOfdId, c.before, fiscal->effect} : TPendingCheck{};
        // Written ahead: a program that dies from here on leaves the entry for the next start.
        if (journal && c.check && !unreachable)
            c.pending = journal->BeginPending(fiscal->kept, pendingCheck);
        if (!unreachable) c.reply = SendCommand(c.request, c.access, abandoned);
        if (pool->Abandoned()) return;  // the program is ending: the pending entry stays
        // A request that never went out cannot have been registered: no need to ask. A reply
        // that did not come from the core says no more than none.
        const bool lost =
            c.reply.Request_Sent && (c.reply.Status_Code == 0 || IsForeignReply(c.reply));
        if (c.check && lost) {
            TOtherDocumentsLookup others;
            if (journal)
                others = [journal, handle = c.pending,
                          &pendingCheck](const TCashBoxCounters& after) {
                    return journal->OthersOf(handle, pendingCheck, after);
                };
            c.lost = FindOutAfterLostReply(c.before, c.access, c.check->kkmOfdId, c.check->effect,
                                           c.timing, abandoned, others);
        }
        if (pool->Abandoned()) return;
        readReply(c);
        if (journal && c.pending != 0) {
            Settle(c, *journal);
        } else if (journal &&
                   (c.kind == TReplyKind::Success || c.kind == TReplyKind::RegisteredUnreadable)) {
            // Without the check (a benchmark's baseline) the document is kept as a report is.
            journal->Record(fiscal->kept, c.reply.Response_Body);
        }
        // Posted to the pool, which lives in the UI thread and outlives every window: the guard
        // is checked there, so a window closed meanwhile simply never hears of the reply.
        QMetaObject::invokeMethod(
            pool,
            [call, guard] {
                if (guard) guard->finish(call);
            },
            Qt::QueuedConnection);
    });
    return true;
}

// What the journal keeps of a fiscal call, decided on the worker before the page is told.
void TCommandCaller::Settle(Context& c, TJournalRecorder& journal) {
    if (c.lost) {
        switch (c.lost->outcome) {
            case TLostReplyOutcome::Registered:
                journal.CompleteWithoutReply(c.pending, c.lost->shiftNumber,
                                             c.lost->documentNumber);
                return;
            case TLostReplyOutcome::NotRegistered:
                journal.Discard(c.pending);
                return;
            case TLostReplyOutcome::Unknown:
                journal.MarkUndecided(c.pending);
                return;
        }
    }
    switch (c.kind) {
        case TReplyKind::Success:
        case TReplyKind::RegisteredUnreadable:
            journal.Complete(c.pending, c.reply.Response_Body);
            return;
        case TReplyKind::ConnectionError:
            // Nothing went out: nothing registered (a lost reply after sending has c.lost).
            journal.Discard(c.pending);
            return;
        default:
            // The core answered with an error code, or something answered that is not the core
            // and not a gateway: nothing was registered.
            journal.Discard(c.pending);
            return;
    }
}

void TCommandCaller::readReply(Context& c) {
    // Whatever came instead of the reply, the check has spoken; the continuation shows it.
    if (c.lost) {
        c.kind = TReplyKind::ConnectionError;
        c.options.readOnWorker = nullptr;
        return;
    }
    TReplyVerdict verdict = ClassifyReply(c.reply, c.options.policy);
    c.kind = verdict.kind;
    c.code = verdict.code;
    if (verdict.kind != TReplyKind::Success || !c.options.readOnWorker) return;
    try {
        c.use = c.options.readOnWorker(TCommandReply{c.reply, verdict.envelope, verdict.data});
    } catch (const std::exception& error) {
        qCWarning(lcCommands) << "unreadable reply to" << c.request.command.c_str() << ":"
                              << error.what();
        // The core said it registered the operation: a reply we cannot read does not undo that.
        c.kind =
            c.options.lostReplyCheck ? TReplyKind::RegisteredUnreadable : TReplyKind::Unreadable;
    }
    // The reader's captures may hold page state: release them here, not on the worker later.
    c.options.readOnWorker = nullptr;
}

void TCommandCaller::finish(const std::shared_ptr<Context>& context) {
    --FRunning;
    if (context->options.lostReplyCheck) --FFiscalRunning;
    if (!context->options.exclusive.isEmpty()) FExclusive.remove(context->options.exclusive);
    if (FOverlay != nullptr && !context->options.quiet) FOverlay->Hide();
    // The page that asked is gone: nobody is left to tell.
    if (context->bound.isNull()) {
        emit callFinished();
        return;
    }

    TReplyKind kind = context->kind;
    const bool quiet = context->options.quiet;
    // A handler may close the window that owns this caller.
    const QPointer<TCommandCaller> self(this);
    const auto unreadable = [this, quiet] {
        if (quiet) return;
        ShowMessageDialog(FWindow, TText::translate(kReplyTextContext, kErrorTitle),
                          TText::translate(kReplyTextContext, kUnreadableReplyText), nullptr,
                          TDialogKind::dkOk);
    };
    switch (kind) {
        case TReplyKind::ConnectionError:
            if (context->lost) {
                kind = showLostReply(*context);
                break;
            }
            if (quiet) break;
            ShowMessageDialog(FWindow, TText::translate(kReplyTextContext, kConnectionErrorTitle),
                              TText::translate(kReplyTextContext, kConnectionErrorText), nullptr,
                              TDialogKind::dkOk);
            break;
        case TReplyKind::CoreError:
            if (quiet) break;
            ShowMessageDialog(FWindow, TText::translate(kReplyTextContext, kErrorTitle),
                              CoreErrorText(context->code), nullptr, TDialogKind::dkOk);
            break;
        case TReplyKind::Unreadable:
            unreadable();
            break;
        case TReplyKind::RegisteredUnreadable:
            showRegisteredUnreadable(*context);
            break;
        case TReplyKind::Ignored:
        case TReplyKind::RegisteredWithoutReply:  // never classified, only found out
        case TReplyKind::RegistrationUnknown:
        case TReplyKind::NotFound:
            break;
        case TReplyKind::Success:
            try {
                if (context->use) context->use();
                if (self && !context->bound.isNull() && context->options.onSuccess)
                    context->options.onSuccess();
            } catch (const std::exception& error) {
                // The reader made what the page needs; a page that still fails on it is a fault
                // of ours, and the window stays up.
                qCWarning(lcCommands) << "handling the reply to" << context->request.command.c_str()
                                      << "failed:" << error.what();
                kind = TReplyKind::Unreadable;
                if (self) unreadable();
            }
            break;
    }
    if (!self) return;
    if (kind != TReplyKind::Success && !context->bound.isNull() && context->options.onFailure)
        context->options.onFailure(kind);
    if (self) emit callFinished();
}

void TCommandCaller::showRegisteredUnreadable(const Context& context) {
    const bool ticket = context.options.lostReplyCheck &&
                        context.options.lostReplyCheck->document == TFiscalDocument::Ticket;
    const TText text =
        ticket ? TText::translate("TCommandCaller",
                                  "Чек зарегистрирован, но ответ сервера не удалось прочитать, "
                                  "поэтому номер документа неизвестен. Не отправляйте его "
                                  "повторно. Чек виден в X-отчете.")
               : TText::translate("TCommandCaller",
                                  "Операция зарегистрирована, но ответ сервера не удалось "
                                  "прочитать, поэтому номер документа неизвестен. Не "
                                  "отправляйте ее повторно. Она видна в X-отчете.");
    TDialogCallback read;
    if (context.options.onLostReplyRead)
        read = [read = context.options.onLostReplyRead](int) { read(); };
    ShowMessageDialog(
        FWindow,
        TText::translate("TCommandCaller", "Операция зарегистрирована, но ответ не прочитан"), text,
        std::move(read), TDialogKind::dkOk);
}

TReplyKind TCommandCaller::showLostReply(const Context& context) {
    const bool ticket = context.check->document == TFiscalDocument::Ticket;
    TDialogCallback read;
    if (context.options.onLostReplyRead)
        read = [read = context.options.onLostReplyRead](int) { read(); };
    switch (context.lost->outcome) {
        case TLostReplyOutcome::NotRegistered: {
            // The cash box shows nothing of ours, but a core that lost the reply may be slow to
            // show it: the page asks before it sends again.
            const TText text = ticket ? TText::translate("TCommandCaller",
                                                         "Чек не найден — проверьте X-отчёт перед "
                                                         "повторной отправкой.")
                                      : TText::translate("TCommandCaller",
                                                         "Документ не найден — проверьте X-отчёт "
                                                         "перед повторной отправкой.");
            ShowMessageDialog(FWindow,
                              TText::translate("TCommandCaller", "Связь с сервером прервалась"),
                              text, std::move(read), TDialogKind::dkOk);
            return TReplyKind::NotFound;
        }
        case TLostReplyOutcome::Registered: {
            const TText text =
                (ticket
                     ? TText::translate(
                           "TCommandCaller",
                           "Чек зарегистрирован: документ № %1 в смене № %2. Не отправляйте его "
                           "повторно. Изображение чека построить нельзя, потому что ответ "
                           "сервера не получен. Чек виден в X-отчете.")
                     : TText::translate("TCommandCaller",
                                        "Операция зарегистрирована: документ № %1 в смене № %2. Не "
                                        "отправляйте ее повторно. Она видна в X-отчете."))
                    .arg(context.lost->documentNumber)
                    .arg(context.lost->shiftNumber);
            ShowMessageDialog(
                FWindow,
                TText::translate("TCommandCaller",
                                 "Связь с сервером прервалась, но операция зарегистрирована"),
                text, std::move(read), TDialogKind::dkOk);
            return TReplyKind::RegisteredWithoutReply;
        }
        case TLostReplyOutcome::Unknown:
            break;
    }
    const TText text =
        ticket ? TText::translate(
                     "TCommandCaller",
                     "Связь с сервером прервалась, и узнать, зарегистрирован ли чек, не удалось. "
                     "Прежде чем отправлять его снова, снимите X-отчет и проверьте, есть ли в нем "
                     "этот чек.")
               : TText::translate(
                     "TCommandCaller",
                     "Связь с сервером прервалась, и узнать, зарегистрирована ли операция, не "
                     "удалось. Прежде чем отправлять ее снова, снимите X-отчет и проверьте, есть "
                     "ли в нем эта операция.");
    ShowMessageDialog(
        FWindow,
        TText::translate("TCommandCaller", "Не удалось проверить, зарегистрирована ли операция"),
        text, std::move(read), TDialogKind::dkOk);
    return TReplyKind::RegistrationUnknown;
}

void KeepWhileCallsRun(QWidget* window, TCommandCaller* caller) {
    if (caller->RunningCount() == 0 || !window->testAttribute(Qt::WA_DeleteOnClose)) return;
    window->setAttribute(Qt::WA_DeleteOnClose, false);
    QObject::connect(caller, &TCommandCaller::callFinished, window, [window, caller] {
        if (caller->RunningCount() == 0 && window->isHidden()) window->deleteLater();
    });
}

}  // namespace tellary
