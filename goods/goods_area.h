#pragma once
// The goods page (tiGoods): the catalog of goods that the ticket page's scan field finds by
// barcode or name. A search box over the list, "add", "import" and "export" buttons, an editor
// window per good, deletion after a question. The page reads the catalog on the window's thread
// (a search stops at a screenful) and writes it on a worker: a single good in its editor, a
// whole file (import, export) under the window's wait overlay. The code is split by concern:
// goods_area.cpp (the page and its list), goods_transfer.cpp (CSV import and export).

#include <QObject>
#include <QString>
#include <QtGlobal>
#include <cstdint>
#include <functional>
#include <memory>

#include "core/datetime.h"
#include "ui/page_registry.h"

class QLabel;
class QLineEdit;
class QListView;
class QModelIndex;
class QPushButton;
class QWidget;

namespace tellary {

namespace store {
class LocalDatabase;
struct Good;
}  // namespace store

class TGoodsListModel;

class TGoodsArea : public QObject {
    Q_OBJECT

public:
    TGoodsArea(QWidget* page, const TPageServices& services);

    // The catalog is read again on every visit: the ticket page saves goods too.
    void Opening();

    TGoodsListModel* model() const { return FModel; }

    // Starts the import of `file` (what the file dialog hands over); false while another
    // import or export runs.
    bool ImportFile(const QString& file);
    // Starts writing the whole catalog to `file`; false while another import or export runs.
    bool ExportFile(const QString& file);

    // The clock whose day decides the VAT rates the editor offers and an import's rates mean
    // (the machine's clock unless a test sets another).
    void SetClock(std::function<DateTime()> clock) { FClock = std::move(clock); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

signals:
    // An import or export has ended and its message is shown (tests wait for it).
    void transferFinished();

private:
    // goods_area.cpp
    void build(QWidget* page);
    void databaseReady(const std::shared_ptr<store::LocalDatabase>& database);
    void updateState();
    void recount();
    void btnGoodsAddClick();
    void openEditor(const store::Good* good);
    void lbxGoodsItemClick(const QModelIndex& index);
    void askDelete(const QModelIndex& index);
    void reloadAndShow(std::int64_t id);

    // goods_transfer.cpp
    void btnGoodsImportClick();
    void btnGoodsExportClick();
    template <typename Work, typename Tell>
    bool transfer(Work work, Tell tell);

    const TPageServices FServices;
    bool FDatabaseKnown = false;
    std::shared_ptr<store::LocalDatabase> FDatabase;
    bool FTransferRunning = false;
    qint64 FCount = -1;  // goods in the catalog; -1 when unknown
    std::function<DateTime()> FClock = Now;

    TGoodsListModel* FModel = nullptr;
    QLineEdit* FsbGoods = nullptr;
    QListView* FlbxGoods = nullptr;
    QLabel* FlbEmpty = nullptr;
    QLabel* FlbCount = nullptr;
    QPushButton* FbtnAdd = nullptr;
    QPushButton* FbtnImport = nullptr;
    QPushButton* FbtnExport = nullptr;
};

}  // namespace tellary
