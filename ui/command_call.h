#pragma once
// One command to the core, the same way for every page:
//   starter (UI thread)    - Start() copies the request and the core's address and credentials
//                            into a call context and shows the window's overlay;
//   sender (worker thread) - its own TMyHTTPClient POSTs the body (core/command.h), classifies the
//                            reply and, on success, reads it into what the page needs (records,
//                            a drawn document) with the call's reader;
//   continuation (UI)      - queued back, skipped when the caller or the context object is gone;
//                            hides the overlay, shows the failure dialog or hands the page what
//                            the reader made. The JSON of a reply never reaches the UI thread.
// Nothing but the context crosses threads and no lock is taken.
//
// A page writes the request (Request(name) plus body/params), the reader and the use of its
// result (Read) or a plain success handler, and optionally an exclusive key so a double click
// cannot send the same fiscal operation twice while the first one runs (the overlay may have
// been dismissed meanwhile). The continuation is bound to a context object, as QObject::connect
// binds a slot: a page that is gone hears nothing, so handlers may capture `this`.
// A fiscal command also names its cash box (lostReplyCheck): its sender then reads the cash box
// before sending and, when the reply is lost, again, so the continuation can say whether the
// operation was registered; the exclusive key is held until then. It is written ahead into the
// journal (TLostReplyCheck::journal): a pending entry before the request leaves, settled by the
// reply or the check, so that a program that dies meanwhile leaves it for the next sign-in.

#include <QObject>
#include <QSet>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>

#include "core/command.h"
#include "core/http_client.h"
#include "core/json.h"
#include "core/reply_classification.h"
#include "fiscal/lost_reply_check.h"
#include "ui/journal_recorder.h"

class QThreadPool;
class QWidget;

namespace tellary {

class TSettings;
class TWaitLayout;

// What a reader gets, on the worker; valid only during the call of the reader.
struct TCommandReply {
    const TCustomHTTPResponse& http;
    const json::Json& envelope;
    const json::Json& data;  // "response_data", null when absent
};

// Which words the messages after a lost reply use.
enum class TFiscalDocument { Ticket, CashOperation };

// A fiscal command whose lost reply must not lead to a second document: the worker reads the
// cash box before sending and, when the reply is lost after the request went out, again, and the
// continuation says what it found (fiscal/lost_reply_check.h).
struct TLostReplyCheck {
    std::uint32_t kkmOfdId = 0;  // the cash box the command is for
    TFiscalDocument document = TFiscalDocument::Ticket;
    // What the operation does to the cash box's drawer and non-nullable sums once registered.
    TExpectedEffect effect;
    // The journal the call is written ahead into, and what it keeps of the document. The
    // worker keeps the reply there (or what the check found) before the page hears of it.
    std::shared_ptr<TJournalRecorder> journal = nullptr;
    TJournalDocument kept = {};
};

struct TCallOptions {
    // Reads a successful reply on the worker and hands the result to `use` on the UI thread:
    //   options.Read([](const TCommandReply& reply) { return TKKMList::FromJSON(reply.data); },
    //                [this](TKKMList& list) { show(list); });
    // A json::ReadError or ParseError (or any other exception) thrown by the reader ends in the
    // dialog about an unreadable reply; the page keeps its state.
    template <typename Reader, typename Use>
    void Read(Reader read, Use use);
    // Runs on the UI thread when the core accepted the command, after the use of Read if any.
    std::function<void()> onSuccess;
    // Runs after the failure dialog (or after nothing, for ignored statuses).
    std::function<void(TReplyKind)> onFailure;
    TReplyPolicy policy = TReplyPolicy::Standard;
    // Non-empty: while a call with this key runs, Start refuses another one with the same key.
    QString exclusive;
    // A read the page starts by itself (a timer), not the user: no overlay covers the window
    // and no failure dialog interrupts whatever the user is doing; onFailure still hears it.
    // Never for a fiscal command, whose outcome the user must be told.
    bool quiet = false;
    // Set for the commands that register a fiscal document. onFailure then also receives
    // RegisteredWithoutReply, RegistrationUnknown and NotFound, and onLostReplyRead runs when
    // the user has pressed the button of that message (not when it was clicked away). A
    // success whose reply the reader cannot read is RegisteredUnreadable, never an invitation
    // to send again. A reply that did not come from the core (a gateway's 502 or 504) is
    // checked as a lost one.
    std::optional<TLostReplyCheck> lostReplyCheck;
    std::function<void()> onLostReplyRead;

    // What Read() leaves for the call: runs on the worker, returns what runs on the UI thread.
    std::function<std::function<void()>(const TCommandReply&)> readOnWorker;
};

template <typename Reader, typename Use>
void TCallOptions::Read(Reader read, Use use) {
    using Result = std::decay_t<std::invoke_result_t<Reader&, const TCommandReply&>>;
    readOnWorker = [read = std::move(read), use = std::move(use)](
                       const TCommandReply& reply) mutable -> std::function<void()> {
        // Shared, so that the continuation stays copyable whatever the result is.
        auto result = std::make_shared<Result>(read(reply));
        return [result, use]() mutable { use(*result); };
    };
}

// Texts of the dialogs the classification leads to: the sources of their translations in the
// context kReplyTextContext (the command call shows them translated).
inline constexpr const char* kReplyTextContext = "TCommandCaller";
inline constexpr const char* kConnectionErrorTitle =
    QT_TRANSLATE_NOOP("TCommandCaller", "Ошибка соединения");
inline constexpr const char* kConnectionErrorText =
    QT_TRANSLATE_NOOP("TCommandCaller", "Не удается установить соединение с сервером");
inline constexpr const char* kErrorTitle = QT_TRANSLATE_NOOP("TCommandCaller", "Ошибка");
inline constexpr const char* kUnreadableReplyText =
    QT_TRANSLATE_NOOP("TCommandCaller", "Сервер вернул ответ, который не удалось прочитать");

class TCommandCaller : public QObject {
    Q_OBJECT

public:
    // `window` owns the dialogs of the calls, `overlay` is its wait overlay.
    TCommandCaller(QWidget* window, TWaitLayout* overlay, TSettings& settings);

    // A request filled by the command catalogue (core/command.h) with the settings' PIN.
    TCommandRequest Request(std::string command) const;

    // Starts the call and returns at once; false (and nothing sent) when an exclusive call with
    // the same key is still running. `context` (usually the page) bounds the call's handlers:
    // once it is destroyed, no dialog and no handler of this call runs.
    bool Start(const QObject* context, TCommandRequest request, TCallOptions options);

    bool IsRunning(const QString& exclusive) const { return FExclusive.contains(exclusive); }
    // Calls that register a fiscal document and have not ended: closing the window now would
    // leave their outcome to the next start.
    int FiscalCallsRunning() const { return FFiscalRunning; }

    // On by default. Benchmarks turn it off to measure what the reads of the check and the
    // journal's write-ahead cost (a fiscal document is then kept once its reply is in, as a
    // report is); tests shorten its timing.
    void SetLostReplyCheck(bool on) { FLostReplyCheck = on; }
    void SetLostReplyTiming(const TLostReplyTiming& timing) { FLostReplyTiming = timing; }
    int RunningCount() const { return FRunning; }

    QWidget* window() const { return FWindow; }
    TWaitLayout* overlay() const { return FOverlay; }
    TSettings& settings() const { return FSettings; }

signals:
    // After every continuation, success or not (tests and pages that chain calls wait on it).
    void callFinished();

private:
    struct Context;
    static void readReply(Context& c);
    static void Settle(Context& c, TJournalRecorder& journal);
    void finish(const std::shared_ptr<Context>& context);
    // The message about a lost reply that was checked; the kind the page is told.
    TReplyKind showLostReply(const Context& context);
    void showRegisteredUnreadable(const Context& context);

    QWidget* FWindow;
    TWaitLayout* FOverlay;
    TSettings& FSettings;
    QSet<QString> FExclusive;
    int FRunning = 0;
    int FFiscalRunning = 0;
    bool FLostReplyCheck = true;
    TLostReplyTiming FLostReplyTiming;
};

// For a window with its own caller that closes (and deletes itself on close) while one of its
// calls is still out: it stays, hidden, until its calls have ended, so that a save the core
// carried out still reaches its handler (which may accept the hidden window, and so tell the
// page to reload) instead of being dropped with the window. Call it from the window's done().
void KeepWhileCallsRun(QWidget* window, TCommandCaller* caller);

// The pool the senders run on. It belongs to the application: when the application ends, the
// calls still on their way are abandoned (a waiting transfer ends within
// TMyHTTPClient::kAbandonPollMs, a call not started is never sent, no continuation runs), so
// closing the window ends the program at once however long the core would take to answer. A
// fiscal call abandoned so leaves its pending entry in the journal, which the next sign-in
// resolves; the window asks before it lets that happen (TfmMain::closeEvent).
// Tests wait on it to know that no call is still out.
QThreadPool* CommandCallPool();

}  // namespace tellary
