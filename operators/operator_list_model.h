#pragma once
// The operator list of the operators page: one entry per operator of the core's reply, in the
// reply's order. An entry shows the operator's name with "Код:<id>·<role>" under it and keeps
// the operator record in its JSON form, the page's only copy of it (what deletion sends back).

#include <QAbstractListModel>
#include <QStyledItemDelegate>
#include <vector>

#include "records/kkm_operator.h"

namespace tellary {

class TOperatorListModel : public QAbstractListModel {
    Q_OBJECT

public:
    enum Role {
        DetailRole = Qt::UserRole + 1,  // "Код:5·Кассир"
        TagStringRole,                  // the operator record as JSON text
        SearchRole,                     // what the search field matches: the name and the code
    };

    using QAbstractListModel::QAbstractListModel;

    // Replaces every entry.
    void SetOperators(const std::vector<TKKMOperator>& operators);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    // "Код:%1·%2" with the operator's id and role name (the dot is U+00B7).
    static QString Detail(std::int32_t id, TKKMOperatorRole role);

private:
    struct Entry {
        QString name;
        std::int32_t id;
        TKKMOperatorRole role;
        QString tag;
    };
    std::vector<Entry> FEntries;
};

// Paints an entry as its name over its detail line; every entry is as tall as the others.
class TOperatorListDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
};

}  // namespace tellary
