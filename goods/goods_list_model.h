#pragma once
// The goods of the catalog page as model/view: the rows of the catalog's search for the text
// typed, read a page at a time as the list is scrolled, so a keystroke never reads more than a
// screenful however many goods the catalog holds. An entry shows the good's name, and below it
// the barcode and the price.

#include <QAbstractListModel>
#include <QString>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "store/goods.h"
#include "ui/two_line_list_delegate.h"

namespace tellary {

class TGoodsListModel : public QAbstractListModel {
    Q_OBJECT

public:
    enum Role {
        // "4870001234567 · 450.00 ₸"; the price alone without barcode
        DetailRole = TTwoLineListDelegate::DetailRole,
        IdRole,
    };

    // Rows read per page: more than a tall window shows.
    static constexpr int kPage = 100;

    explicit TGoodsListModel(QObject* parent = nullptr);

    // The catalog to list; nullptr empties the list.
    void SetDatabase(std::shared_ptr<store::LocalDatabase> database);

    // Lists the goods whose name or barcode holds `text` (every good for an empty text), from
    // the first page.
    void SetSearchText(const QString& text);
    QString SearchText() const { return FText; }
    // Reads the list again for the same text after the catalog changed, keeping as many rows
    // as were read.
    void Reload();

    // The catalog's reason when its last read failed; empty otherwise.
    const QString& Error() const { return FError; }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;

    // The good at `row`; nullptr outside the list.
    const store::Good* Good(int row) const;
    // The row of the good with `id` among the rows read; -1 when it is not there.
    int RowOf(std::int64_t id) const;

    // "4870001234567 · 450.00 ₸"
    static QString Detail(const store::Good& good);

private:
    // Rows `offset`.. of the search; sets FError and returns nothing when the catalog fails.
    std::vector<store::Good> read(int limit, int offset);
    void replaceRows(int count);

    std::optional<store::GoodsCatalog> FCatalog;
    QString FText;
    std::vector<store::Good> FRows;
    bool FComplete = true;  // every match is read
    QString FError;
};

}  // namespace tellary
