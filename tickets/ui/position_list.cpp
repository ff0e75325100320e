/*
 * Shows the ticket's positions as a stack of fixed-height entries, each holding its position as
 * JSON text. An entry's SetPosition writes that text first and then parses it back, so its labels
 * and cached amounts come from the stored record rather than from the caller's copy. The list
 * holds the entries in a vertical layout, forwards their edit and delete signals, and after each
 * Append, Remove or Clear sets its height to Count times the entry height.
 */
#include "tickets/ui/position_list.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "core/json.h"
#include "core/reference_tables.h"
#include "tickets/ui/ticket_widgets.h"
#include "ui/style_book.h"

namespace tellary {

using namespace tickets;

TTicketPositionEntry::TTicketPositionEntry(bool separator, QWidget* parent) : QFrame(parent) {
    setObjectName(QStringLiteral("lbiTicketPosition"));
    // The list sizes itself as Count times this same constant, so the two heights stay in step.
    setFixedHeight(kHeight);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto* line = new QFrame(this);
    line->setObjectName(QStringLiteral("PositionSeparator"));
    line->setFixedHeight(1);
    SetStyleName(line, QStringLiteral("SeparatorStyle"));
    // The one-pixel line stays in the layout even when hidden; the list shows it on every entry
    // except the first one appended.
    line->setVisible(separator);
    layout->addWidget(line);

    auto* body = new QGridLayout;
    body->setContentsMargins(0, 14, 0, 14);
    body->setHorizontalSpacing(12);
    body->setVerticalSpacing(6);
    layout->addLayout(body, 1);

    const auto value = [this](const char* name) {
        auto* label = new QLabel(this);
        label->setObjectName(QString::fromLatin1(name));
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        SetStyleName(label, QStringLiteral("ValueStyle"));
        return label;
    };
    FlbName = new QLabel(this);
    FlbName->setObjectName(QStringLiteral("lbEntryName"));
    SetStyleName(FlbName, QStringLiteral("GroupLabelStyle"));
    // Plain text, so a commodity name that contains markup is shown literally.
    FlbName->setTextFormat(Qt::PlainText);
    FlbUnit = Caption(QString(), this);
    FlbUnit->setObjectName(QStringLiteral("lbEntryUnit"));
    auto* names = new QVBoxLayout;
    names->setSpacing(2);
    names->addWidget(FlbName);
    names->addWidget(FlbUnit);

    auto* remove = new QPushButton(tr("Удалить"), this);
    remove->setObjectName(QStringLiteral("btnDeletePosition"));
    remove->setAccessibleName(tr("Удалить позицию"));
    SetStyleName(remove, QStringLiteral("ButtonstyleSecondary"));
    auto* edit = new QPushButton(tr("Изменить"), this);
    edit->setObjectName(QStringLiteral("btnEditPosition"));
    edit->setAccessibleName(tr("Изменить позицию"));
    SetStyleName(edit, QStringLiteral("ButtonstyleSecondary"));
    // Both signals carry the entry itself, so a listener can tell which position was clicked.
    connect(remove, &QPushButton::clicked, this, [this] { emit deleteRequested(this); });
    connect(edit, &QPushButton::clicked, this, [this] { emit editRequested(this); });
    auto* header = new QHBoxLayout;
    header->setSpacing(8);
    header->addLayout(names, 1);
    header->addWidget(remove, 0, Qt::AlignTop);
    header->addWidget(edit, 0, Qt::AlignTop);
    body->addLayout(header, 0, 0, 1, 2);

    FlbQuantityPrice = Caption(QString(), this);
    FlbQuantityPrice->setObjectName(QStringLiteral("lbEntryQuantityPrice"));
    FlbAmount = value("lbEntryAmount");
    FlbDiscount = value("lbEntryDiscount");
    FlbMarkup = value("lbEntryMarkup");
    FlbVATTitle = Caption(QString(), this);
    FlbVATTitle->setObjectName(QStringLiteral("lbEntryVATTitle"));
    FlbVAT = value("lbEntryVAT");
    body->addWidget(FlbQuantityPrice, 1, 0);
    body->addWidget(FlbAmount, 1, 1);
    body->addWidget(Caption(tr("Скидка"), this), 2, 0);
    body->addWidget(FlbDiscount, 2, 1);
    body->addWidget(Caption(tr("Наценка"), this), 3, 0);
    body->addWidget(FlbMarkup, 3, 1);
    body->addWidget(FlbVATTitle, 4, 0);
    body->addWidget(FlbVAT, 4, 1);
    // Only the caption column stretches, which pushes the values to the right edge.
    body->setColumnStretch(0, 1);
}

void TTicketPositionEntry::SetPosition(const TSimpleItem& item) {
    FText = json::Write(ToJson(item));
    // Everything shown and summed comes from the stored text, so what the page adds up is
    // exactly what the ticket will send.
    const TSimpleItem stored = Position();
    // Cached here, so Amounts() needs no parsing; it changes only on the next SetPosition.
    FAmounts = AmountsOf(stored);
    const TPositionTexts texts = PositionTexts(stored);
    FlbName->setText(QString::fromStdString(stored.commodity.name));
    FlbUnit->setText(
        QString::fromStdString(GetMeasureShortNameByCode(stored.commodity.measure_unit_code)));
    FlbQuantityPrice->setText(QString::fromStdString(texts.quantityPrice));
    FlbAmount->setText(QString::fromStdString(texts.amount));
    FlbDiscount->setText(QString::fromStdString(texts.discount));
    FlbMarkup->setText(QString::fromStdString(texts.markup));
    FlbVATTitle->setText(VatTitle(texts.hasVat, texts.vatPercent));
    FlbVAT->setText(QString::fromStdString(texts.vatAmount));
}

// Parses FText on every call and returns a fresh record; changes to the result reach the entry
// only when passed back through SetPosition.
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
    auto* entry = new TTicketPositionEntry(/*separator=*/!FEntries.empty(), this);
    entry->SetPosition(item);
    connect(entry, &TTicketPositionEntry::editRequested, this, &TTicketPositionList::editRequested);
    connect(entry, &TTicketPositionEntry::deleteRequested, this,
            &TTicketPositionList::deleteRequested);
    // Pushed before resizing so that Count includes it: the third entry makes the list 3 × 200 =
    // 600 pixels high.
    FEntries.push_back(entry);
    FLayout->addWidget(entry);
    resizeToEntries();
    return entry;
}

void TTicketPositionList::Remove(TTicketPositionEntry* entry) {
    const auto it = std::find(FEntries.begin(), FEntries.end(), entry);
    // A pointer that is not in the list, such as one already removed, is ignored.
    if (it == FEntries.end()) return;
    FEntries.erase(it);
    FLayout->removeWidget(entry);
    entry->hide();
    // Hidden at once and deleted later by the event loop, so Remove can run from a handler of the
    // entry's own deleteRequested signal while its click is still being handled.
    entry->deleteLater();
    resizeToEntries();
}

void TTicketPositionList::Clear() {
    for (TTicketPositionEntry* entry : FEntries) {
        FLayout->removeWidget(entry);
        entry->hide();
        entry->deleteLater();
    }
    // Cleared only after the loop, so the iteration stays valid.
    FEntries.clear();
    resizeToEntries();
}

void TTicketPositionList::resizeToEntries() {
    setFixedHeight(Count() * TTicketPositionEntry::kHeight);
}

}  // namespace tellary
