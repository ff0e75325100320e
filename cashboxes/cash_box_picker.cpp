#include "cashboxes/cash_box_picker.h"

#include <QAbstractItemView>
#include <QEvent>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QSignalBlocker>
#include <QStyledItemDelegate>
#include <algorithm>

#include "cashboxes/cash_box_entry.h"
#include "cashboxes/cash_box_widgets.h"
#include "ui/command_call.h"
#include "ui/style_book.h"

namespace tellary {
namespace {

// The open list shows each cash box on two lines: caption above, detail below in a muted ink.
class TPickerDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        const QFontMetrics metrics(option.font);
        const bool detail = !index.data(TCashBoxPicker::DetailRole).toString().isEmpty();
        return {QStyledItemDelegate::sizeHint(option, index).width(),
                metrics.height() * (detail ? 2 : 1) + 14};
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        QStyleOptionViewItem plain = option;
        initStyleOption(&plain, index);
        plain.text.clear();
        const QWidget* widget = option.widget;
        QStyle* style = widget != nullptr ? widget->style() : nullptr;
        if (style != nullptr) style->drawControl(QStyle::CE_ItemViewItem, &plain, painter, widget);

        const QRect box = option.rect.adjusted(10, 7, -10, -7);
        const QFontMetrics metrics(option.font);
        const QString caption = index.data(Qt::DisplayRole).toString();
        const QString detail = index.data(TCashBoxPicker::DetailRole).toString();
        painter->save();
        painter->setFont(option.font);
        painter->setPen(option.palette.color(QPalette::Text));
        painter->drawText(QRect(box.left(), box.top(), box.width(), metrics.height()),
                          Qt::AlignLeft | Qt::AlignVCenter,
                          metrics.elidedText(caption, Qt::ElideRight, box.width()));
        if (!detail.isEmpty()) {
            painter->setPen(QColor(0x5b, 0x64, 0x70));
            painter->drawText(
                QRect(box.left(), box.top() + metrics.height(), box.width(), metrics.height()),
                Qt::AlignLeft | Qt::AlignVCenter,
                metrics.elidedText(detail, Qt::ElideRight, box.width()));
        }
        painter->restore();
    }
};

}  // namespace

TCashBoxPicker::TCashBoxPicker(QWidget* parent) : QComboBox(parent) {
    setMaxVisibleItems(6);
    // A plain drop-down: the menu-like popup cuts two-line entries short.
    SetStyleName(this, QStringLiteral("CashBoxPickerStyle"));
    setItemDelegate(new TPickerDelegate(this));
    setCurrentIndex(-1);
    retranslate();
}

void TCashBoxPicker::AddEntry(const TKKMObject& box) {
    addItem(CashBoxCaption(box));
    const int row = count() - 1;
    setItemData(row, QVariant::fromValue<uint>(box.ofd_id), TagRole);
    setItemData(row, CashBoxDetail(box), DetailRole);
    setItemData(row, CashBoxAdvertisingText(box), TagStringRole);
    setItemData(row, box.id, IdRole);
    if (const std::optional<QString> regNumber = CashBoxRegNumber(box))
        setItemData(row, *regNumber, RegNumberRole);
}

std::uint32_t TCashBoxPicker::SelectedTag() const {
    return HasSelection() ? currentData(TagRole).toUInt() : 0;
}

std::int64_t TCashBoxPicker::SelectedId() const {
    return HasSelection() ? currentData(IdRole).toLongLong() : 0;
}

bool TCashBoxPicker::SelectTag(std::uint32_t ofdId) {
    const int row = findData(QVariant::fromValue<uint>(ofdId), TagRole);
    setCurrentIndex(row);
    return row >= 0;
}

QString TCashBoxPicker::SelectedTagString() const {
    return HasSelection() ? currentData(TagStringRole).toString() : QString();
}

void TCashBoxPicker::showPopup() {
    QComboBox::showPopup();
    QAbstractItemView* list = view();
    QWidget* popup = list->window();
    if (popup == window()) return;
    int content = 0;
    for (int row = 0; row < std::min(count(), maxVisibleItems()); ++row)
        content += list->sizeHintForRow(row);
    const int wanted = content + popup->height() - list->viewport()->height();
    if (popup->height() >= wanted) return;
    QRect geometry = popup->geometry();
    geometry.setHeight(wanted);
    if (const QScreen* screen = popup->screen()) {
        const QRect available = screen->availableGeometry();
        if (geometry.bottom() > available.bottom()) geometry.moveBottom(available.bottom());
    }
    popup->setGeometry(geometry);
}

void TCashBoxPicker::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) retranslate();
    QComboBox::changeEvent(event);
}

void TCashBoxPicker::retranslate() {
    setPlaceholderText(tr("Выберите кассу"));
    for (int row = 0; row < count(); ++row) {
        const QVariant regNumber = itemData(row, RegNumberRole);
        setItemData(
            row,
            CashBoxDetail(itemData(row, TagRole).toUInt(),
                          regNumber.isValid() ? std::optional(regNumber.toString()) : std::nullopt),
            DetailRole);
    }
}

void RefreshKKMList(TCommandCaller& caller, TCashBoxPicker* list, std::uint32_t kkmID,
                    std::function<void()> onFilled) {
    TCallOptions options;
    // Read on the worker: a reply that does not fit leaves the list as it was.
    options.Read([](const TCommandReply& reply) { return CashBoxesFromReply(reply.data); },
                 [list, kkmID, onFilled](std::vector<TKKMObject>& boxes) {
                     // The first entry unless one carries kkmID (the last such, should the core
                     // list an ofd_id twice); none at all for 0.
                     int chosen = 0;
                     {
                         const QSignalBlocker quiet(list);
                         list->clear();
                         for (std::size_t i = 0; i < boxes.size(); ++i) {
                             list->AddEntry(boxes[i]);
                             if (boxes[i].ofd_id == kkmID) chosen = static_cast<int>(i);
                         }
                         list->setCurrentIndex(kkmID == 0 || boxes.empty() ? -1 : chosen);
                     }
                     // The pages listen to this to re-check their buttons; the fill itself was
                     // silent.
                     emit list->currentIndexChanged(list->currentIndex());
                     if (onFilled) onFilled();
                 });
    caller.Start(list, caller.Request("GetKKMList"), std::move(options));
}

}  // namespace tellary
