/*
 * Provides the cash-box drop-down: a list model of prepared entries, a delegate that paints each
 * entry on one or two lines, and a combo box that reads the chosen entry through roles.
 * RefreshKKMList asks the core for the list and builds the entries on the worker with
 * MakePickerEntry. It then hands them to SetEntries in one silent reset and emits
 * currentIndexChanged by hand. The detail line is not stored: data() writes it on each request, so
 * Retranslated only has to announce that DetailRole changed. showPopup grows the popup after the
 * base class has placed it.
 */
#include "cashboxes/cash_box_picker.h"

#include <QAbstractItemView>
#include <QEvent>
#include <QListView>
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

    // Asked for every entry when the list opens: measured from the caption alone, without the
    // style's item layout, which costs a thousand cash boxes a noticeable pause.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        // The width is the caption's advance plus 20, for 10 on each side. The height is one or
        // two text lines plus 14, for 7 above and below. With a 16-pixel line, for example, an
        // entry with a registration number is 46 high and one without is 30.
        const QFontMetrics metrics(option.font);
        // RegNumberRole gives an invalid QVariant when there is no number, so such entries get a
        // single line.
        const bool detail = index.data(TCashBoxPicker::RegNumberRole).isValid();
        return {metrics.horizontalAdvance(index.data(Qt::DisplayRole).toString()) + 20,
                metrics.height() * (detail ? 2 : 1) + 14};
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        // The style draws the background, selection and hover state from a copy whose text is
        // cleared, so the text is painted only once, below.
        QStyleOptionViewItem plain = option;
        initStyleOption(&plain, index);
        plain.text.clear();
        const QWidget* widget = option.widget;
        QStyle* style = widget != nullptr ? widget->style() : nullptr;
        // Without a widget there is no style, and only the text lines are drawn.
        if (style != nullptr) style->drawControl(QStyle::CE_ItemViewItem, &plain, painter, widget);

        // These are the same 10 and 7 insets that sizeHint adds, so the text fits the measured
        // height.
        const QRect box = option.rect.adjusted(10, 7, -10, -7);
        const QFontMetrics metrics(option.font);
        const QString caption = index.data(Qt::DisplayRole).toString();
        const QString detail = index.data(TCashBoxPicker::DetailRole).toString();
        painter->save();
        painter->setFont(option.font);
        painter->setPen(option.palette.color(QPalette::Text));
        // The caption takes the first line and is elided to the box width rather than wrapped.
        painter->drawText(QRect(box.left(), box.top(), box.width(), metrics.height()),
                          Qt::AlignLeft | Qt::AlignVCenter,
                          metrics.elidedText(caption, Qt::ElideRight, box.width()));
        if (!detail.isEmpty()) {
            // The detail line uses a fixed muted ink that does not come from the palette.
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

TCashBoxPickerEntry MakePickerEntry(const TKKMObject& box) {
    // The registration number and the advertising text are taken by value, so the entry needs no
    // record afterwards.
    return {CashBoxCaption(box),         box.ofd_id, CashBoxRegNumber(box),
            CashBoxAdvertisingText(box), box.id,     TShiftFacts::Of(box)};
}

void TCashBoxPickerModel::Reset(std::vector<TCashBoxPickerEntry> entries) {
    beginResetModel();
    // The entries move in whole under one reset, so views see a single change whatever the count.
    FEntries = std::move(entries);
    endResetModel();
}

void TCashBoxPickerModel::Retranslated() {
    // An empty model has no last row to name. Otherwise every row's DetailRole is announced as
    // changed, because data() writes it anew.
    if (!FEntries.empty())
        emit dataChanged(index(0), index(rowCount() - 1), {TCashBoxPicker::DetailRole});
}

int TCashBoxPickerModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(FEntries.size());
}

QVariant TCashBoxPickerModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount()) return {};
    const TCashBoxPickerEntry& entry = FEntries[static_cast<std::size_t>(index.row())];
    switch (role) {
        case Qt::DisplayRole:
        case Qt::EditRole:
            return entry.caption;
        case TCashBoxPicker::TagRole:
            return QVariant::fromValue<uint>(entry.tag);
        case TCashBoxPicker::DetailRole:
            // The detail line is built on each call from the tag and the registration number, so
            // it follows the language active at that moment.
            return CashBoxDetail(entry.tag, entry.regNumber);
        case TCashBoxPicker::TagStringRole:
            return entry.advertising;
        case TCashBoxPicker::RegNumberRole:
            // The value is invalid, not empty, when there is no number, because the delegate's
            // sizeHint tests for validity.
            return entry.regNumber ? QVariant(*entry.regNumber) : QVariant();
        case TCashBoxPicker::IdRole:
            return QVariant::fromValue<qlonglong>(entry.id);
        default:
            return {};
    }
}

TCashBoxPicker::TCashBoxPicker(QWidget* parent)
    : QComboBox(parent), FModel(new TCashBoxPickerModel(this)) {
    setModel(FModel);
    setMaxVisibleItems(6);
    // A plain drop-down: the menu-like popup cuts two-line entries short.
    SetStyleName(this, QStringLiteral("CashBoxPickerStyle"));
    setItemDelegate(new TPickerDelegate(this));
    // A long list is laid out a batch at a time between events, not all at once when it opens.
    if (auto* list = qobject_cast<QListView*>(view())) {
        list->setLayoutMode(QListView::Batched);
        list->setBatchSize(200);
    }
    // The picker starts with nothing chosen, so the placeholder shows.
    setCurrentIndex(-1);
    retranslate();
}

void TCashBoxPicker::SetEntries(std::vector<TCashBoxPickerEntry> entries, int chosen) {
    // Signals stay blocked through both the reset and setCurrentIndex; callers emit what they need
    // afterwards, as RefreshKKMList does.
    const QSignalBlocker quiet(this);
    FModel->Reset(std::move(entries));
    setCurrentIndex(chosen);
}

std::uint32_t TCashBoxPicker::SelectedTag() const {
    return HasSelection() ? currentData(TagRole).toUInt() : 0;
}

const TCashBoxPickerEntry* TCashBoxPickerModel::Entry(int row) const {
    return row >= 0 && row < static_cast<int>(FEntries.size())
               ? &FEntries[static_cast<std::size_t>(row)]
               : nullptr;
}

std::optional<TShiftFacts> TCashBoxPicker::SelectedShiftFacts() const {
    // The combo box's current row is the model's row, because the model is set directly, with no
    // proxy between them.
    const TCashBoxPickerEntry* entry = HasSelection() ? FModel->Entry(currentIndex()) : nullptr;
    if (entry == nullptr) return std::nullopt;
    return entry->shift;
}

std::int64_t TCashBoxPicker::SelectedId() const {
    return HasSelection() ? currentData(IdRole).toLongLong() : 0;
}

bool TCashBoxPicker::SelectTag(std::uint32_t ofdId) {
    // findData returns -1 when no entry carries the ofd_id, and setCurrentIndex(-1) then clears
    // any earlier choice. With duplicate ofd_ids, the first match is chosen.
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
    // When the list shares the combo box's window, there is no separate popup to resize.
    if (popup == window()) return;
    int content = 0;
    // The loop sums the hinted heights of the rows visible at once: at most maxVisibleItems, fewer
    // when the list is shorter.
    for (int row = 0; row < std::min(count(), maxVisibleItems()); ++row)
        content += list->sizeHintForRow(row);
    // The popup's frame and padding are added as the difference between the popup and its
    // viewport. For example, two 46-high rows in a 100-high popup around an 80-high viewport want
    // 92 + 20 = 112.
    const int wanted = content + popup->height() - list->viewport()->height();
    // The popup only ever grows, never shrinks.
    if (popup->height() >= wanted) return;
    QRect geometry = popup->geometry();
    geometry.setHeight(wanted);
    if (const QScreen* screen = popup->screen()) {
        const QRect available = screen->availableGeometry();
        // When the grown popup would pass the bottom of the available area, it is moved up rather
        // than cut.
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
    FModel->Retranslated();
}

void RefreshKKMList(TCommandCaller& caller, TCashBoxPicker* list, std::uint32_t kkmID,
                    std::function<void()> onFilled) {
    TCallOptions options;
    struct TFill {
        std::vector<TCashBoxPickerEntry> entries;
        int chosen = -1;
    };
    // Read and made into entries on the worker: a reply that does not fit leaves the list as it
    // was. The first entry is chosen unless one carries kkmID (the last such, should the core
    // list an ofd_id twice); none at all for 0.
    options.Read(
        [kkmID](const TCommandReply& reply) {
            const std::vector<TKKMObject> boxes = CashBoxesFromReply(reply.data);
            TFill fill;
            fill.entries.reserve(boxes.size());
            int chosen = 0;
            for (const TKKMObject& box : boxes) {
                // A later box with the same ofd_id overwrites chosen, so the last match wins; when
                // nothing matches, chosen stays 0, the first entry.
                if (box.ofd_id == kkmID) chosen = static_cast<int>(fill.entries.size());
                fill.entries.push_back(MakePickerEntry(box));
            }
            // The result is -1 when kkmID is 0, and also for an empty list, where row 0 would not
            // exist.
            fill.chosen = kkmID == 0 || boxes.empty() ? -1 : chosen;
            return fill;
        },
        [list, onFilled](TFill& fill) {
            list->SetEntries(std::move(fill.entries), fill.chosen);
            // The pages listen to this to re-check their buttons; the fill itself was silent.
            emit list->currentIndexChanged(list->currentIndex());
            if (onFilled) onFilled();
        });
    caller.Start(list, caller.Request("GetKKMList"), std::move(options));
}

}  // namespace tellary
