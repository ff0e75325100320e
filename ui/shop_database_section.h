#pragma once
// The connection page's section "Общая база магазина": the address of the shop's PostgreSQL
// database that every till of the shop shares (edSharedDatabase), checked with
// btnCheckSharedDatabase, and how this till stands with it: connected, or unreachable with the
// number of its documents that wait to be sent.
//
// While an address is set, the till sends its journal's documents to the shop database every
// few seconds, on a worker (store/shop_sync.h); a sale never waits for it. The field never
// shows the password of the address kept in the settings, and no message carries it.

#include <QObject>
#include <memory>
#include <string>

#include "ui/page_registry.h"
#include "ui/tr_text.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;
class QWidget;

namespace tellary {

namespace store {
class ShopDatabase;
}

class TShopDatabaseSection : public QWidget {
    Q_OBJECT

public:
    // How often the documents are sent while the shop database answers, and tried while not.
    static constexpr int kSyncMs = 10000;

    TShopDatabaseSection(QWidget* page, const TPageServices& services);
    ~TShopDatabaseSection() override;

private:
    struct Check;
    struct Round;
    void btnCheckSharedDatabaseClick();
    void checked(const Check& check);
    void syncRound();
    void roundDone(const Round& round);
    // The address the field stands for: the kept one while the field shows it masked.
    std::string typedAddress() const;
    void showStatus(const TText& text, bool problem);

    const TPageServices FServices;
    QLineEdit* FedSharedDatabase = nullptr;
    QPushButton* FbtnCheckSharedDatabase = nullptr;
    QLabel* FlbSharedDatabaseStatus = nullptr;
    QTimer* FSync = nullptr;
    std::shared_ptr<store::ShopDatabase> FShop;
    bool FRoundRunning = false;
    bool FChecking = false;
};

}  // namespace tellary
