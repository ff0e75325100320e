/*
 * The ticket page's list of positions. Each entry stores its position as JSON text and paints the
 * name, unit, amounts, discount, markup and VAT itself. Its delete and edit buttons, like a press
 * on the entry, are passed up as signals. The list keeps the entries in order and tracks one
 * selected entry. When the selected entry is removed, the selection moves to a neighbour. The
 * list's height is the number of entries times the entry height.
 */
#include "tickets/position_list.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "core/json.h"
#include "core/reference_tables.h"
#include "tickets/ticket_widgets.h"
#include "ui/core_texts.h"
#include "ui/style_book.h"
#include "ui/tr_text.h"

namespace tellary {

using namespace tickets;

namespace {

constexpr int kTopMargin = 14;
constexpr int kNameHeight = 22;
constexpr int kUnitHeight = 20;
constexpr int kFirstRow = 76;  // below the name, the unit and the buttons
// The four value rows start at y=76, 104, 132 and 160, so the last one ends at 188.
constexpr int kRowHeight = 28;

}  // namespace

// The separator line is asked for by Append for every entry but the first. The entry never takes
// keyboard focus: selection comes from presses and from the list's SelectNext.
TTicketPositionEntry::TTicketPositionEntry(bool separator, QWidget* parent)
    : QFrame(parent), FSeparator(separator) {
    setObjectName(QStringLiteral("lbiTicketPosition"));
    setFixedHeight(kHeight);
    setFocusPolicy(Qt::NoFocus);

    auto* remove = new QPushButton(this);
    remove->setObjectName(QStringLiteral("btnDeletePosition"));
    SetText(remove, TText::translate("TTicketPositionEntry", "Удалить"));
    SetAccessibleName(remove, TText::translate("TTicketPositionEntry", "Удалить позицию"));
    SetToolTip(remove, TText::translate("TTicketPositionEntry", "Удалить позицию (Delete)"));
    SetStyleName(remove, QStringLiteral("ButtonstyleSecondary"));
    auto* edit = new QPushButton(this);
    edit->setObjectName(QStringLiteral("btnEditPosition"));
    SetText(edit, TText::translate("TTicketPositionEntry", "Изменить"));
    SetAccessibleName(edit, TText::translate("TTicketPositionEntry", "Изменить позицию"));
    SetStyleName(edit, QStringLiteral("ButtonstyleSecondary"));
    // Each signal carries the entry itself, so the list's receivers know which position is meant.
    connect(remove, &QPushButton::clicked, this, [this] { emit deleteRequested(this); });
    connect(edit, &QPushButton::clicked, this, [this] { emit editRequested(this); });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, kTopMargin, 0, 0);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    buttons->addStretch(1);
    buttons->addWidget(remove);
    buttons->addWidget(edit);
    layout->addLayout(buttons);
    layout->addStretch(1);
    // The texts are built again in the new language. This is skipped before SetPosition, while
    // there is no stored text to parse.
    OnLanguageChange(this, [this] {
        if (!FText.empty()) showStored();
    });
}

void TTicketPositionEntry::SetPosition(const TSimpleItem& item) {
    FText = json::Write(ToJson(item));
    // Everything shown and summed comes from the stored text, so what the page adds up is
    // exactly what the ticket will send.
    FAmounts = AmountsOf(Position());
    showStored();
}

// The stored JSON is parsed again on every call, so the painted texts always follow FText.
void TTicketPositionEntry::showStored() {
    const TSimpleItem stored = Position();
    const TPositionTexts texts = PositionTexts(stored);
    FShown.name = QString::fromStdString(stored.commodity.name);
    FShown.unit = MeasureUnitShortName(stored.commodity.measure_unit_code);
    FShown.quantityPrice = QString::fromStdString(texts.quantityPrice);
    FShown.amount = QString::fromStdString(texts.amount);
    FShown.discount = QString::fromStdString(texts.discount);
    FShown.markup = QString::fromStdString(texts.markup);
    FShown.vatTitle = VatTitle(texts.hasVat, texts.vatPercent).toString();
    FShown.vat = QString::fromStdString(texts.vatAmount);
    setAccessibleName(FShown.name);
    // Screen readers get the name plus the quantity and price, amount, VAT title and VAT, joined
    // by commas.
    setAccessibleDescription(
        QStringList{FShown.quantityPrice, FShown.amount, FShown.vatTitle, FShown.vat}.join(
            QStringLiteral(", ")));
    update();
}

void TTicketPositionEntry::paintEvent(QPaintEvent* event) {
    QFrame::paintEvent(event);
    QPainter painter(this);
    const QColor ink = palette().color(QPalette::WindowText);
    QColor muted = ink;
    muted.setAlphaF(0.7);
    // The highlight starts one pixel down so that the separator line at y=0 stays visible.
    if (FSelected) painter.fillRect(rect().adjusted(0, 1, 0, 0), QColor(0xea, 0xf1, 0xfd));
    if (FSeparator) {
        QColor line = ink;
        line.setAlphaF(0.15);
        painter.fillRect(QRect(0, 0, width(), 1), line);
    }
    // Room to the right of the name for the two buttons.
    int buttonsLeft = width();
    // buttonsLeft ends as the left edge of the leftmost button, or the full width when there are
    // none.
    for (const QObject* child : children())
        if (const auto* button = qobject_cast<const QPushButton*>(child))
            buttonsLeft = std::min(buttonsLeft, button->geometry().left());

    QFont nameFont = font();
    nameFont.setPixelSize(15);
    nameFont.setWeight(QFont::DemiBold);
    painter.setFont(nameFont);
    painter.setPen(ink);
    // The name box stops 12 px short of the buttons. std::max keeps its width from going negative
    // on a very narrow entry.
    const QRect nameBox(0, kTopMargin, std::max(0, buttonsLeft - 12), kNameHeight);
    painter.drawText(
        nameBox, Qt::AlignLeft | Qt::AlignVCenter,
        QFontMetrics(nameFont).elidedText(FShown.name, Qt::ElideRight, nameBox.width()));
    painter.setFont(font());
    painter.setPen(muted);
    // The unit sits just under the name, at y = 14 + 22 + 2 = 38.
    painter.drawText(QRect(0, kTopMargin + kNameHeight + 2, nameBox.width(), kUnitHeight),
                     Qt::AlignLeft | Qt::AlignVCenter, FShown.unit);

    QFont valueFont = font();
    valueFont.setWeight(QFont::Medium);
    // Each row pairs a caption with a pointer to its value in FShown. All four rows are drawn
    // every time, so a position without a discount still shows the "Скидка" caption, with an empty
    // value.
    const std::pair<QString, const QString*> rows[] = {
        {FShown.quantityPrice, &FShown.amount},
        {TText::translate("TTicketPositionEntry", "Скидка").toString(), &FShown.discount},
        {TText::translate("TTicketPositionEntry", "Наценка").toString(), &FShown.markup},
        {FShown.vatTitle, &FShown.vat},
    };
    int top = kFirstRow;
    for (const auto& [caption, value] : rows) {
        // Caption and value share one rectangle: the caption is aligned left and the value right.
        const QRect row(0, top, width(), kRowHeight);
        painter.setFont(font());
        painter.setPen(muted);
        painter.drawText(row, Qt::AlignLeft | Qt::AlignVCenter, caption);
        painter.setFont(valueFont);
        painter.setPen(ink);
        painter.drawText(row, Qt::AlignRight | Qt::AlignVCenter, *value);
        top += kRowHeight;
    }
}

void TTicketPositionEntry::SetSelected(bool selected) {
    // Nothing is repainted when the state does not change.
    if (FSelected == selected) return;
    FSelected = selected;
    update();
}

void TTicketPositionEntry::mousePressEvent(QMouseEvent* event) {
    // The press asks the list for selection first, then the base class handles the event as usual.
    emit selectRequested(this);
    QFrame::mousePressEvent(event);
}

TSimpleItem TTicketPositionEntry::Position() const {
    TSimpleItem item;
    FromJson(json::Parse(FText), item);
    return item;
}

TTicketPositionList::TTicketPositionList(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("lbxTicketsList"));
    FLayout = new QVBoxLayout(this);
    FLayout->setContentsMargins(0, 0, 0, 0);
    FLayout->setSpacing(0);
    resizeToEntries();
}

TTicketPositionEntry* TTicketPositionList::Append(const TSimpleItem& item) {
    // The first entry gets no top line; every later one is separated from the entry above it.
    auto* entry = new TTicketPositionEntry(/*separator=*/!FEntries.empty(), this);
    entry->SetPosition(item);
    connect(entry, &TTicketPositionEntry::editRequested, this, &TTicketPositionList::editRequested);
    connect(entry, &TTicketPositionEntry::deleteRequested, this,
            &TTicketPositionList::deleteRequested);
    // Presses go through the list's Select, so only one entry stays highlighted.
    connect(entry, &TTicketPositionEntry::selectRequested, this, &TTicketPositionList::Select);
    FEntries.push_back(entry);
    FLayout->addWidget(entry);
    resizeToEntries();
    return entry;
}

void TTicketPositionList::Remove(TTicketPositionEntry* entry) {
    const auto it = std::find(FEntries.begin(), FEntries.end(), entry);
    if (it == FEntries.end()) return;
    // If the selected entry is removed, the selection moves to the next entry, or to the previous
    // one if it was last, or to none. This happens before the erase, while the iterator still
    // points into FEntries.
    if (entry == FSelected) {
        TTicketPositionEntry* next = it + 1 != FEntries.end() ? *(it + 1)
                                     : it != FEntries.begin() ? *(it - 1)
                                                              : nullptr;
        Select(next);
    }
    FEntries.erase(it);
    FLayout->removeWidget(entry);
    // The entry leaves the layout and is hidden at once. deleteLater defers its destruction to the
    // event loop, so a removal started from the entry's own button signal does not destroy it
    // mid-call.
    entry->hide();
    entry->deleteLater();
    resizeToEntries();
}

void TTicketPositionList::Clear() {
    for (TTicketPositionEntry* entry : FEntries) {
        FLayout->removeWidget(entry);
        entry->hide();
        entry->deleteLater();
    }
    FEntries.clear();
    // FSelected is reset without calling SetSelected(false), since every entry is on its way out.
    FSelected = nullptr;
    resizeToEntries();
}

void TTicketPositionList::Select(TTicketPositionEntry* entry) {
    // An entry that is not in the list is ignored; nullptr clears the selection.
    if (entry != nullptr && std::find(FEntries.begin(), FEntries.end(), entry) == FEntries.end())
        return;
    if (FSelected) FSelected->SetSelected(false);
    FSelected = entry;
    if (entry != nullptr) entry->SetSelected(true);
}

void TTicketPositionList::SelectNext(int step) {
    if (FEntries.empty()) return;
    // FSelected is read through data(). When nothing is selected, the search fails and the last
    // entry is selected.
    const auto it = std::find(FEntries.begin(), FEntries.end(), FSelected.data());
    if (it == FEntries.end()) {
        Select(FEntries.back());
        return;
    }
    const auto last = static_cast<long>(FEntries.size()) - 1;
    // The index is clamped at both ends. With 3 entries, stepping +1 from index 2 stays at 2, and
    // stepping -1 from index 0 stays at 0.
    const long index = std::clamp(static_cast<long>(it - FEntries.begin()) + step, 0L, last);
    Select(FEntries[static_cast<std::size_t>(index)]);
}

void TTicketPositionList::resizeToEntries() {
    // With no entries the height is 0. Otherwise it is the entry count times the fixed entry
    // height, which is why the constructor calls this while the list is still empty.
    setFixedHeight(Count() * TTicketPositionEntry::kHeight);
}

}  // namespace tellary
