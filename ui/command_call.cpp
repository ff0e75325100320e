#include "ui/command_call.h"

#include <QCoreApplication>
#include <QThreadPool>
#include <QWidget>
#include <algorithm>
#include <atomic>
#include <exception>
#include <memory>

#include "app/settings.h"
#include "ui/core_texts.h"
#include "ui/dialog_layout.h"
#include "ui/wait_layout.h"

namespace tellary {

struct TCommandCaller::Context {
    TCommandRequest request;
    TCallOptions options;
    std::string url;
    std::string token;
    std::string certificate;
    TCustomHTTPResponse reply;
    // The check of a fiscal command (lostReplyCheck), when it runs.
    std::optional<TLostReplyCheck> check;
    TCommandRequest read;  // "GetKKMList" with the PIN
    std::string readUrl;
    TLostReplyTiming timing;
    std::optional<TCashBoxCounters> before;
    std::optional<TLostReplyVerdict> lost;  // set when the reply was lost after sending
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

TCustomHTTPResponse SendCommand(const TCommandRequest& request, const std::string& url,
                                const std::string& token, const std::string& certificate,
                                const std::function<bool()>& abandoned) {
    try {
        TMyHTTPClient client(url, THTTPRequestMethod::rmPOST);
        client.Abandoned = abandoned;
        client.RequestBody = request.body;
        if (request.pin) client.AddParam("pin", *request.pin);
        for (const auto& [name, value] : request.params) client.AddParam(name, value);
        if (request.authorization) client.AddHeader("Authorization", "Bearer " + token);
        client.DateTimeMembers = request.dateTimeMembers;
        client.TrustedCertificate = certificate;
        if (request.connectionTimeoutMs > 0) client.ConnectionTimeout = request.connectionTimeoutMs;
        if (request.responseTimeoutMs > 0) client.ResponseTimeout = request.responseTimeoutMs;
        return client.Send();
    } catch (const std::exception& error) {
        TCustomHTTPResponse failed;
        failed.Status_Text = error.what();
        failed.Response_Body = "{}";
        return failed;
    }
}

TCommandCaller::TCommandCaller(QWidget* window, TWaitLayout* overlay, TSettings& settings)
    : QObject(window), FWindow(window), FOverlay(overlay), FSettings(settings) {}

TCommandRequest TCommandCaller::Request(std::string command) const {
    TCommandRequest request;
    request.command = std::move(command);
    if (request.command == "GetVersionInfo") {
        request.authorization = false;
    } else if (request.command != "ZXReport" && request.command != "MoneyPlacement") {
        request.pin = FSettings.PinCode;
    }
    return request;
}

bool TCommandCaller::Start(TCommandRequest request, TCallOptions options) {
    if (!options.exclusive.isEmpty()) {
        if (FExclusive.contains(options.exclusive)) return false;
        FExclusive.insert(options.exclusive);
    }
    auto context = std::make_shared<Context>();
    context->url = request.url.empty() ? FSettings.URL() + request.command : request.url;
    context->token = FSettings.AuthorizationToken;
    context->certificate = FSettings.TrustedCertificate;
    context->request = std::move(request);
    context->options = std::move(options);
    if (context->options.lostReplyCheck && FLostReplyCheck) {
        context->check = context->options.lostReplyCheck;
        context->read = Request("GetKKMList");
        context->readUrl = FSettings.URL() + context->read.command;
        context->timing = FLostReplyTiming;
    }
    ++FRunning;
    if (FOverlay != nullptr) FOverlay->Show();

    QPointer<TCommandCaller> guard(this);
    TCallPool* pool = Pool();
    pool->start([context, guard, pool] {
        const std::function<bool()> abandoned = [pool] { return pool->Abandoned(); };
        Context& c = *context;
        if (c.check)
            c.before = ReadCountersBefore(c.read, c.readUrl, c.token, c.certificate,
                                          c.check->kkmOfdId, c.timing, abandoned);
        if (pool->Abandoned()) return;
        c.reply = SendCommand(c.request, c.url, c.token, c.certificate, abandoned);
        // A request that never went out cannot have been registered: no need to ask.
        if (c.check && c.reply.Status_Code == 0 && c.reply.Request_Sent && !pool->Abandoned())
            c.lost = FindOutAfterLostReply(c.before, c.read, c.readUrl, c.token, c.certificate,
                                           c.check->kkmOfdId, c.check->cashDeltaUnits, c.timing,
                                           abandoned);
        if (pool->Abandoned()) return;  // the program is ending: nobody waits for the reply
        // Posted to the pool, which lives in the UI thread and outlives every window: the guard
        // is checked there, so a window closed meanwhile simply never hears of the reply.
        QMetaObject::invokeMethod(
            pool,
            [context, guard] {
                if (guard) guard->finish(context);
            },
            Qt::QueuedConnection);
    });
    return true;
}

void TCommandCaller::finish(const std::shared_ptr<Context>& context) {
    --FRunning;
    if (!context->options.exclusive.isEmpty()) FExclusive.remove(context->options.exclusive);
    if (FOverlay != nullptr) FOverlay->Hide();

    TReplyVerdict verdict = ClassifyReply(context->reply, context->options.policy);
    // A success handler may close the window that owns this caller.
    const QPointer<TCommandCaller> self(this);
    const auto unreadable = [this] {
        ShowMessageDialog(FWindow, TText::translate(kReplyTextContext, kErrorTitle),
                          TText::translate(kReplyTextContext, kUnreadableReplyText), nullptr,
                          TDialogKind::dkOk);
    };
    switch (verdict.kind) {
        case TReplyKind::ConnectionError:
            if (context->lost) {
                verdict.kind = showLostReply(*context);
                break;
            }
            ShowMessageDialog(FWindow, TText::translate(kReplyTextContext, kConnectionErrorTitle),
                              TText::translate(kReplyTextContext, kConnectionErrorText), nullptr,
                              TDialogKind::dkOk);
            break;
        case TReplyKind::CoreError:
            ShowMessageDialog(FWindow, TText::translate(kReplyTextContext, kErrorTitle),
                              CoreErrorText(verdict.code), nullptr, TDialogKind::dkOk);
            break;
        case TReplyKind::Unreadable:
            unreadable();
            break;
        case TReplyKind::Ignored:
        case TReplyKind::RegisteredWithoutReply:  // never classified, only found out
        case TReplyKind::RegistrationUnknown:
            break;
        case TReplyKind::Success:
            if (context->options.onSuccess) {
                try {
                    context->options.onSuccess(
                        TCommandReply{context->reply, verdict.envelope, verdict.data});
                } catch (const std::exception&) {
                    verdict.kind = TReplyKind::Unreadable;
                    if (self) unreadable();
                }
            }
            break;
    }
    if (!self) return;
    if (verdict.kind != TReplyKind::Success && context->options.onFailure)
        context->options.onFailure(verdict.kind);
    if (self) emit callFinished();
}

TReplyKind TCommandCaller::showLostReply(const Context& context) {
    const bool ticket = context.check->document == TFiscalDocument::Ticket;
    TDialogCallback read;
    if (context.options.onLostReplyRead)
        read = [read = context.options.onLostReplyRead](int) { read(); };
    switch (context.lost->outcome) {
        case TLostReplyOutcome::NotRegistered:
            // Nothing was registered: the usual words, and sending again is safe.
            ShowMessageDialog(FWindow, TText::translate(kReplyTextContext, kConnectionErrorTitle),
                              TText::translate(kReplyTextContext, kConnectionErrorText), nullptr,
                              TDialogKind::dkOk);
            return TReplyKind::ConnectionError;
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

}  // namespace tellary
