#pragma once
// One command to the core, the same way for every page:
//   starter (UI thread)    - Start() copies the request, the base URL, the token and the trusted
//                            certificate into a call context and shows the window's overlay;
//   sender (worker thread) - its own TMyHTTPClient POSTs the body with "pin" and
//                            "Authorization" and stores the raw reply in the context;
//   continuation (UI)      - queued back, skipped when the caller is gone; hides the overlay,
//                            classifies the reply, shows the failure dialog or runs onSuccess.
// Nothing but the context crosses threads and no lock is taken.
//
// A page writes three pieces: the request (Request(name) plus body/params), the success
// handler, and optionally an exclusive key so a double click cannot send the same fiscal
// operation twice while the first one runs (the overlay may have been dismissed meanwhile).
// A fiscal command also names its cash box (lostReplyCheck): its sender then reads the cash box
// before sending and, when the reply is lost, again, so the continuation can say whether the
// operation was registered; the exclusive key is held until then.

#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/http_client.h"
#include "core/json.h"
#include "ui/lost_reply_check.h"
#include "ui/reply_classification.h"

class QThreadPool;
class QWidget;

namespace tellary {

class TSettings;
class TWaitLayout;

struct TCommandRequest {
    std::string command;             // "GetOperatorList"; appended to the base URL
    std::string body;                // the command's record as JSON text; empty sends "{}"
    std::optional<std::string> pin;  // the "pin" parameter; none for commands without it
    std::vector<std::pair<std::string, std::string>> params;  // further parameters
    bool authorization = true;                                // "Authorization: Bearer <token>"
    // Body members holding date-times that go out in local time without zone.
    std::vector<std::string> dateTimeMembers;
    // A complete URL for the rare command that does not use the settings' base URL.
    std::string url;
    // Milliseconds; 0 keeps the command client's own time-outs.
    std::int32_t connectionTimeoutMs = 0;
    std::int32_t responseTimeoutMs = 0;
};

// What a success handler gets; valid only during the call of the handler.
struct TCommandReply {
    const TCustomHTTPResponse& http;
    const json::Json& envelope;
    const json::Json& data;  // "response_data", null when absent
};

// Which words the messages after a lost reply use.
enum class TFiscalDocument { Ticket, CashOperation };

// A fiscal command whose lost reply must not lead to a second document: the worker reads the
// cash box before sending and, when the reply is lost after the request went out, again, and the
// continuation says what it found (ui/lost_reply_check.h).
struct TLostReplyCheck {
    std::uint32_t kkmOfdId = 0;  // the cash box the command is for
    TFiscalDocument document = TFiscalDocument::Ticket;
    // How the drawer moves when the operation is registered, in 1/10000 tenge, when known.
    std::optional<std::int64_t> cashDeltaUnits;
};

struct TCallOptions {
    // Runs on the UI thread when the core accepted the command. A json::ReadError or
    // ParseError thrown here (a reply that does not fit its record) ends in the dialog about an
    // unreadable reply; the page keeps its state.
    std::function<void(const TCommandReply&)> onSuccess;
    // Runs after the failure dialog (or after nothing, for ignored statuses).
    std::function<void(TReplyKind)> onFailure;
    TReplyPolicy policy = TReplyPolicy::Standard;
    // Non-empty: while a call with this key runs, Start refuses another one with the same key.
    QString exclusive;
    // Set for the commands that register a fiscal document. onFailure then also receives
    // RegisteredWithoutReply and RegistrationUnknown, and onLostReplyRead runs when the user
    // has pressed the button of that message (not when it was clicked away).
    std::optional<TLostReplyCheck> lostReplyCheck;
    std::function<void()> onLostReplyRead;
};

class TCommandCaller : public QObject {
    Q_OBJECT

public:
    // `window` owns the dialogs of the calls, `overlay` is its wait overlay.
    TCommandCaller(QWidget* window, TWaitLayout* overlay, TSettings& settings);

    // A request filled by the command catalogue: the settings' PIN as "pin" and the
    // Authorization header, except "GetVersionInfo" (neither) and "ZXReport" /
    // "MoneyPlacement" (the PIN travels in their body).
    TCommandRequest Request(std::string command) const;

    // Starts the call and returns at once; false (and nothing sent) when an exclusive call with
    // the same key is still running.
    bool Start(TCommandRequest request, TCallOptions options);

    bool IsRunning(const QString& exclusive) const { return FExclusive.contains(exclusive); }

    // On by default. Benchmarks turn it off to measure what the reads of the check cost; tests
    // shorten its timing.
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
    void finish(const std::shared_ptr<Context>& context);
    // The message about a lost reply that was checked; the kind the page is told.
    TReplyKind showLostReply(const Context& context);

    QWidget* FWindow;
    TWaitLayout* FOverlay;
    TSettings& FSettings;
    QSet<QString> FExclusive;
    int FRunning = 0;
    bool FLostReplyCheck = true;
    TLostReplyTiming FLostReplyTiming;
};

// Sends one request synchronously on the calling thread (what the worker runs); the exchange
// is dropped (status 0) as soon as `abandoned` answers true.
TCustomHTTPResponse SendCommand(const TCommandRequest& request, const std::string& url,
                                const std::string& token, const std::string& certificate,
                                const std::function<bool()>& abandoned = {});

// The pool the senders run on. It belongs to the application: when the application ends, the
// calls still on their way are abandoned (a waiting transfer ends within
// TMyHTTPClient::kAbandonPollMs, a call not started is never sent, no continuation runs), so
// closing the window ends the program at once however long the core would take to answer.
// Tests wait on it to know that no call is still out.
QThreadPool* CommandCallPool();

}  // namespace tellary
