#include "ui/shop_database_section.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSysInfo>
#include <QTimer>
#include <QVBoxLayout>

#include "core/settings.h"
#include "store/shop_database.h"
#include "store/shop_sync.h"
#include "ui/field_helpers.h"
#include "ui/local_data.h"
#include "ui/log.h"
#include "ui/off_thread.h"
#include "ui/style_book.h"
#include "ui/tr_text.h"

namespace tellary {

namespace {

// The till as the shop's journal lists it beside its documents.
std::string TillName() { return QSysInfo::machineHostName().toStdString(); }

}  // namespace

struct TShopDatabaseSection::Check {
    std::string address;
    store::ShopOpenResult opened;
    store::ShopDatabase::Counts counts;
    std::string error;  // Count failed after opening
};

struct TShopDatabaseSection::Round {
    store::SyncReport report;
    std::string localError;
};

TShopDatabaseSection::TShopDatabaseSection(QWidget* page, const TPageServices& services)
    : QWidget(page), FServices(services) {
    setObjectName(QStringLiteral("SharedDatabaseSection"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* card = new QFrame(this);
    card->setObjectName(QStringLiteral("SharedDatabaseCard"));
    SetStyleName(card, QStringLiteral("CardStyle"));
    card->setMaximumWidth(620);
    outer->addWidget(card);
    auto* layout = new QVBoxLayout(card);
    layout->setContentsMargins(24, 20, 24, 24);
    layout->setSpacing(6);

    auto* group = new QLabel(card);
    SetText(group, TText::translate("TShopDatabaseSection", "Общая база магазина"));
    SetStyleName(group, QStringLiteral("GroupLabelStyle"));
    layout->addWidget(group);
    auto* caption =
        MakeCaption(TText::translate("TShopDatabaseSection",
                                     "Адрес PostgreSQL; пусто — только база этого компьютера"),
                    card);
    layout->addWidget(caption);

    FedSharedDatabase = new QLineEdit(card);
    FedSharedDatabase->setObjectName(QStringLiteral("edSharedDatabase"));
    FedSharedDatabase->setPlaceholderText(
        QStringLiteral("postgresql://user:password@host:5432/shop"));
    SetTextProperty(FedSharedDatabase, "accessibleName",
                    TText::translate("TShopDatabaseSection", "Общая база магазина"));
    caption->setBuddy(FedSharedDatabase);
    FedSharedDatabase->setText(
        QString::fromStdString(store::Masked(services.settings.SharedDatabase)));
    layout->addWidget(FedSharedDatabase);

    FlbSharedDatabaseStatus = new QLabel(card);
    FlbSharedDatabaseStatus->setObjectName(QStringLiteral("lbSharedDatabaseStatus"));
    FlbSharedDatabaseStatus->setTextFormat(Qt::PlainText);
    FlbSharedDatabaseStatus->setWordWrap(true);
    layout->addWidget(FlbSharedDatabaseStatus);
    layout->addSpacing(8);

    FbtnCheckSharedDatabase = new QPushButton(card);
    FbtnCheckSharedDatabase->setObjectName(QStringLiteral("btnCheckSharedDatabase"));
    SetText(FbtnCheckSharedDatabase, TText::translate("TShopDatabaseSection", "Проверить"));
    FbtnCheckSharedDatabase->setMinimumWidth(160);
    layout->addWidget(FbtnCheckSharedDatabase, 0, Qt::AlignLeft);

    connect(FbtnCheckSharedDatabase, &QPushButton::clicked, this,
            &TShopDatabaseSection::btnCheckSharedDatabaseClick);
    connect(FedSharedDatabase, &QLineEdit::returnPressed, this,
            &TShopDatabaseSection::btnCheckSharedDatabaseClick);

    FSync = new QTimer(this);
    FSync->setInterval(kSyncMs);
    connect(FSync, &QTimer::timeout, this, &TShopDatabaseSection::syncRound);
    if (!services.settings.SharedDatabase.empty()) {
        showStatus(TText::translate("TShopDatabaseSection", "Подключение к базе магазина…"), false);
        // Opened as a check is, without a word unless it fails.
        btnCheckSharedDatabaseClick();
    }
}

TShopDatabaseSection::~TShopDatabaseSection() = default;

std::string TShopDatabaseSection::typedAddress() const {
    const std::string typed = FedSharedDatabase->text().trimmed().toStdString();
    const std::string& kept = FServices.settings.SharedDatabase;
    return typed == store::Masked(kept) ? kept : typed;
}

void TShopDatabaseSection::showStatus(const TText& text, bool problem) {
    SetText(FlbSharedDatabaseStatus, text);
    SetStyleName(FlbSharedDatabaseStatus,
                 problem ? QStringLiteral("FieldErrorTextStyle") : QStringLiteral("CaptionStyle"));
}

void TShopDatabaseSection::btnCheckSharedDatabaseClick() {
    if (FChecking) return;
    const std::string address = typedAddress();
    const store::ShopAddress parsed = store::ParseShopAddress(address);
    if (parsed.problem == store::AddressProblem::Empty) {
        FSync->stop();
        FShop.reset();
        FServices.settings.SharedDatabase.clear();
        FServices.settings.SaveSettings();
        showStatus(
            TText::translate("TShopDatabaseSection", "Используется только база этого компьютера"),
            false);
        return;
    }
    if (parsed.problem == store::AddressProblem::NotUri) {
        showStatus(
            TText::translate("TShopDatabaseSection", "Адрес должен начинаться с postgresql://"),
            true);
        return;
    }
    if (!parsed.ok()) {
        showStatus(TText::translate("TShopDatabaseSection", "Адрес не читается: %1")
                       .arg(QString::fromStdString(parsed.error)),
                   true);
        return;
    }
    FChecking = true;
    FbtnCheckSharedDatabase->setEnabled(false);
    showStatus(TText::translate("TShopDatabaseSection", "Проверка…"), false);
    RunOffThread(
        this,
        [address, parsed] {
            Check check;
            check.address = address;
            check.opened = store::ShopDatabase::Open(parsed);
            if (check.opened.database) {
                try {
                    check.counts = check.opened.database->Count();
                } catch (const store::ShopError& e) {
                    check.error = e.what();
                }
            }
            return check;
        },
        [this](const Check& check) { checked(check); });
}

void TShopDatabaseSection::checked(const Check& check) {
    FChecking = false;
    FbtnCheckSharedDatabase->setEnabled(true);
    const store::ShopOpenResult& r = check.opened;
    const QString error = QString::fromStdString(check.error.empty() ? r.error : check.error);
    using enum store::ShopOpenStatus;
    if (r.database && check.error.empty()) {
        FShop = r.database;
        if (FServices.settings.SharedDatabase != check.address) {
            FServices.settings.SharedDatabase = check.address;
            FServices.settings.SaveSettings();
            FedSharedDatabase->setText(QString::fromStdString(store::Masked(check.address)));
        }
        qCInfo(lcWindow) << "shop database" << r.database->address().Display().c_str() << ":"
                         << check.counts.goods << "goods," << check.counts.documents << "documents";
        showStatus(TText::translate("TShopDatabaseSection", "Подключено: %1 товаров, %2 документов")
                       .arg(static_cast<qlonglong>(check.counts.goods))
                       .arg(static_cast<qlonglong>(check.counts.documents)),
                   false);
        FSync->start();
        syncRound();
        return;
    }
    if (r.status == NewerSchema) {
        showStatus(TText::translate(
                       "TShopDatabaseSection",
                       "База магазина записана более новой версией программы (схема %1); касса "
                       "работает на своей копии")
                       .arg(r.serverVersion),
                   true);
    } else if (r.status == Refused) {
        showStatus(TText::translate("TShopDatabaseSection", "Сервер отказал: %1").arg(error), true);
    } else {
        showStatus(
            TText::translate("TShopDatabaseSection", "База магазина недоступна: %1").arg(error),
            true);
    }
    // A kept address that does not answer now is tried again; a new one is only kept once
    // it has answered.
    if (check.address == FServices.settings.SharedDatabase && r.status != NewerSchema &&
        !FSync->isActive()) {
        FShop.reset();
        FSync->start();
    }
}

void TShopDatabaseSection::syncRound() {
    if (FRoundRunning) return;
    if (!FShop) {
        // The kept address could not be opened yet: open it again.
        if (!FChecking && !FServices.settings.SharedDatabase.empty()) btnCheckSharedDatabaseClick();
        return;
    }
    const std::shared_ptr<store::LocalDatabase> local = FServices.localData.database();
    if (!local) return;
    FRoundRunning = true;
    RunOffThread(
        this,
        [local, shop = FShop] {
            Round round;
            try {
                // The catalog stays this till's own until the goods page edits the shop's.
                round.report =
                    store::SyncWithShop(local, *shop, TillName(), {.refreshCatalog = false});
            } catch (const std::exception& e) {
                round.localError = e.what();
            }
            return round;
        },
        [this](const Round& round) { roundDone(round); });
}

void TShopDatabaseSection::roundDone(const Round& round) {
    FRoundRunning = false;
    if (!round.localError.empty()) return;  // the local database says so itself
    const store::SyncReport& r = round.report;
    if (!r.error.empty()) {
        qCWarning(lcWindow) << "shop database:" << r.error.c_str();  // masked by the store
        showStatus(TText::translate("TShopDatabaseSection",
                                    "База магазина недоступна, документов ждут отправки: %1")
                       .arg(static_cast<qlonglong>(r.waiting)),
                   true);
        return;
    }
    if (r.sent > 0) qCInfo(lcWindow) << "shop database:" << r.sent << "documents sent";
    showStatus(
        r.waiting > 0
            ? TText::translate("TShopDatabaseSection", "Подключено; документов ждут отправки: %1")
                  .arg(static_cast<qlonglong>(r.waiting))
            : TText::translate("TShopDatabaseSection",
                               "Подключено; все документы отправлены в базу магазина"),
        false);
}

}  // namespace tellary
