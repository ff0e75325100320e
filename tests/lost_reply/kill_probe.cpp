// The configurator's receipt call as the ticket page makes it (written ahead into the journal of
// $XDG_DATA_HOME, checked after a lost reply), in a process of its own: the kill test ends it
// with SIGKILL while the reply is on its way. It prints "pending" once the journal holds the
// entry. Arguments: the settings file and the PIN.

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <memory>

#include "core/folders.h"
#include "core/settings.h"
#include "fiscal/lost_reply_check.h"
#include "fiscal/simple_ticket.h"
#include "fiscal/ticket_amounts.h"
#include "store/journal.h"
#include "store/local_database.h"
#include "ui/command_call.h"
#include "ui/journal_recorder.h"

namespace {

constexpr std::uint32_t kDemoCashBox = 11545;  // sim/seed.cpp, the cash box with id 1

// Bread 150 x 2, paid 300 in cash.
tellary::TSimpleTicketRequest Sale(const std::string& pin) {
    using namespace tellary;
    TSimpleTicketRequest t;
    t.kkm_ofd_id = kDemoCashBox;
    t.pin = pin;
    t.operation = TOperationTypeEnum::OPERATION_SELL;
    TSimpleItem bread;
    bread.type = TItemTypeEnum::ITEM_TYPE_COMMODITY;
    bread.commodity.name = "Нан";
    bread.commodity.section_code = "1";
    bread.commodity.quantity = 2;
    bread.commodity.price = 150;
    bread.commodity.sum = 300;
    bread.commodity.measure_unit_code = "796";
    t.items = {bread};
    t.amounts.total = 300;
    t.payments = {{TPaymentTypeEnum::PAYMENT_CASH, 300}};
    return t;
}

}  // namespace

int main(int argc, char* argv[]) {
    using namespace tellary;
    if (argc < 3) return 2;
    TSettings settings(argv[1]);
    settings.LoadSettings();
    settings.PinCode = argv[2];

    QApplication app(argc, argv);
    QWidget window;
    TCommandCaller caller(&window, nullptr, settings);
    auto recorder = std::make_shared<TJournalRecorder>();
    const store::OpenResult opened = store::LocalDatabase::Open(LocalDatabaseFile());
    if (!opened.database) return 3;
    recorder->SetDatabase(opened.database);

    TCommandRequest request = caller.Request("TradeOperation");
    request.body = Sale(settings.PinCode).AsJSON();
    TCallOptions options;
    options.policy = TReplyPolicy::AnyStatusIsError;
    TLostReplyCheck check{.kkmOfdId = kDemoCashBox,
                          .document = TFiscalDocument::Ticket,
                          .effect = TicketEffect(2, 300 * 10000, 300 * 10000, 0)};
    check.journal = recorder;
    check.kept = TJournalDocument{store::DocumentKind::Receipt,
                                  1,
                                  kDemoCashBox,
                                  "Касса №1 (зал)",
                                  request.body,
                                  {},
                                  {},
                                  "Дмитрий Ким",
                                  0};
    options.lostReplyCheck = std::move(check);
    caller.Start(&window, std::move(request), std::move(options));

    // Tells the test once the write-ahead is on disk: from then on a kill leaves it behind.
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &window, [&] {
        if (store::Journal(opened.database).Unsettled(store::EntryState::Pending).empty()) return;
        std::puts("pending");
        std::fflush(stdout);
        poll.stop();
    });
    poll.start(20);
    return QApplication::exec();
}
