// A sale with the keyboard only: the scan field finds goods in the catalog and adds them (a
// second scan of the same barcode raises its quantity), an unknown barcode opens the position
// editor with it and offers to save the new good; F2 opens the editor, F9 sends the ticket, and
// while the scan field is empty ↑ ↓ choose a position, + and − change its quantity and Delete
// removes it.

#include <QCoreApplication>
#include <QKeySequence>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QShortcut>
#include <QVBoxLayout>
#include <exception>

#include "core/settings.h"
#include "tickets/add_ticket_position.h"
#include "tickets/goods_positions.h"
#include "tickets/position_list.h"
#include "tickets/scan_field.h"
#include "tickets/ticket_page.h"
#include "ui/dialog_layout.h"
#include "ui/local_data.h"
#include "ui/off_thread.h"
#include "ui/style_book.h"
#include "ui/tr_text.h"

namespace tellary {

using namespace tickets;

namespace {

// What saving a good from the editor came to.
struct TSavedGood {
    store::GoodProblem problem = store::GoodProblem::None;
    QString error;
};

}  // namespace

void TTicketPage::buildScan(QWidget* page) {
    for (QWidget* w = FlbxTicketsList->parentWidget(); w != nullptr && FScroll == nullptr;
         w = w->parentWidget())
        FScroll = qobject_cast<QScrollArea*>(w);
    // Right under the positions: a scanned one shows just above the field that took it.
    QWidget* card = FlayAddTicketPosition->parentWidget();
    auto* form = qobject_cast<QVBoxLayout*>(card->layout());
    FedTicketScan = new TScanField(card, page);
    form->insertWidget(form->indexOf(FlayAddTicketPosition), FedTicketScan);
    // Says when a scanned good is sold at another VAT rate than its catalog's (a rate no longer
    // in force); the position itself shows the rate it carries.
    FlbTicketScanNote = new QLabel(card);
    FlbTicketScanNote->setObjectName(QStringLiteral("lbTicketScanNote"));
    FlbTicketScanNote->setTextFormat(Qt::PlainText);
    FlbTicketScanNote->setWordWrap(true);
    SetStyleName(FlbTicketScanNote, QStringLiteral("InfoBoxStyle"));
    FlbTicketScanNote->setMargin(10);
    FlbTicketScanNote->hide();
    form->insertWidget(form->indexOf(FlayAddTicketPosition), FlbTicketScanNote);
    // Tab goes on from the field as it stands on the page: to "Добавить позицию", then the cash.
    QWidget::setTabOrder(FbtnClearTicket, FedTicketScan);

    SetToolTip(FbtnAddTicketPosition,
               TText::translate("TTicketPage", "Ввести позицию вручную (F2)"));
    SetToolTip(FbtnBuildTicket, TText::translate("TTicketPage", "Зарегистрировать чек (F9)"));
    auto* add = new QShortcut(QKeySequence(Qt::Key_F2), page);
    add->setContext(Qt::WidgetWithChildrenShortcut);
    connect(add, &QShortcut::activated, this, [this] {
        if (FbtnAddTicketPosition->isEnabled()) btnAddTicketPositionClick();
    });
    auto* send = new QShortcut(QKeySequence(Qt::Key_F9), page);
    send->setContext(Qt::WidgetWithChildrenShortcut);
    connect(send, &QShortcut::activated, this, [this] {
        if (FbtnBuildTicket->isEnabled()) FbtnBuildTicket->click();
    });

    connect(FedTicketScan, &TScanField::goodChosen, this, &TTicketPage::scanGood);
    connect(FedTicketScan, &TScanField::unknownBarcode, this,
            [this](const QString& barcode) { openAddEditor({.barcode = barcode}); });
    connect(FedTicketScan, &TScanField::unknownName, this,
            [this](const QString& name) { openAddEditor({.name = name}); });
    connect(FedTicketScan, &TScanField::positionKey, this, &TTicketPage::positionKey);
    FServices.localData.WhenOpen(this, [this](const TLocalData::Database& database) {
        FedTicketScan->SetDatabase(database);
    });
}

void TTicketPage::openAddEditor(const TNewPosition& start) {
    auto* editor = new TfmAddTicketPosition(FServices.settings, vatChoices(), &FServices.window);
    if (start.good != nullptr) {
        editor->Prefill(BuildPosition(PositionInputOf(*start.good, documentDay())));
        noteVatRate(*start.good, vat::RateOnDay(start.good->vat, documentDay()));
    }
    const bool unknown = !start.barcode.isEmpty() || !start.name.isEmpty();
    if (unknown) editor->StartScanned(start.barcode, start.name);
    if (unknown && FedTicketScan->Database()) editor->OfferSaveToGoods();
    const QPointer<TTicketPage> self(this);
    connect(editor, &QDialog::finished, editor, [self, editor](int result) {
        editor->deleteLater();
        if (!self) return;
        if (result == QDialog::Accepted) self->positionAdded(editor);
        self->focusScan();
    });
    editor->open();
    if (start.good != nullptr)
        editor->FocusMarking();
    else if (unknown)
        editor->FocusFirstEmpty();
}

void TTicketPage::positionAdded(TfmAddTicketPosition* editor) {
    const TPositionInput input = editor->Result();
    FlbxTicketsList->Select(FlbxTicketsList->Append(BuildPosition(input)));
    // Remembered now, written with the settings after the next registered ticket.
    FServices.settings.DefaultTicketFieldsValue.SectionCode = input.sectionCode;
    positionsResized();
    Recalculate();
    Check();
    if (editor->SaveToGoods()) saveToGoods(GoodOf(input));
}

void TTicketPage::scanGood(const store::Good& good) {
    // Each marked item carries a code of its own: one position per item, the code scanned in.
    if (good.markingRequired) {
        openAddEditor({.good = &good});
        return;
    }
    const vat::Day day = documentDay();
    noteVatRate(good, vat::RateOnDay(good.vat, day));
    const std::vector<TTicketPositionEntry*>& entries = FlbxTicketsList->Entries();
    for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
        if (!IsPositionOf((*it)->Position(), good, day)) continue;
        FlbxTicketsList->Select(*it);
        stepSelectedQuantity(10);
        return;
    }
    FlbxTicketsList->Select(FlbxTicketsList->Append(BuildPosition(PositionInputOf(good, day))));
    positionsResized();
    Recalculate();
    Check();
    focusScan();
}

void TTicketPage::positionKey(int key) {
    switch (key) {
        case Qt::Key_Up:
        case Qt::Key_Down:
            FlbxTicketsList->SelectNext(key == Qt::Key_Up ? -1 : 1);
            focusScan();
            break;
        case Qt::Key_Delete:
            if (TTicketPositionEntry* entry = FlbxTicketsList->Selected()) deletePosition(entry);
            break;
        case Qt::Key_Plus:
            stepSelectedQuantity(10);
            break;
        case Qt::Key_Minus:
            stepSelectedQuantity(-10);
            break;
        default:
            break;
    }
}

// The quantity never goes to 0 this way: a position is removed with Delete, after a question.
void TTicketPage::stepSelectedQuantity(std::int64_t tenths) {
    TTicketPositionEntry* entry = FlbxTicketsList->Selected();
    if (entry == nullptr) return;
    if (const std::optional<TSimpleItem> changed = WithQuantityStep(entry->Position(), tenths)) {
        entry->SetPosition(*changed);
        Recalculate();
    }
    focusScan();
}

void TTicketPage::focusScan() {
    if (FedTicketScan == nullptr) return;
    FedTicketScan->setFocus(Qt::OtherFocusReason);
    if (FScroll == nullptr) return;
    // A position just added has no place on the page until the layouts have handled their
    // requests: the list's card, the page's content and the scroll area each pass theirs on as a
    // new posted event, which the call delivering the one before does not deliver.
    for (int level = 0; level < 4; ++level)
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    if (TTicketPositionEntry* entry = FlbxTicketsList->Selected())
        FScroll->ensureWidgetVisible(entry, 0, 0);
    FScroll->ensureWidgetVisible(FedTicketScan, 0, 16);
}

void TTicketPage::noteVatRate(const store::Good& good, int rate) {
    if (rate == good.vat) {
        FlbTicketScanNote->hide();
        return;
    }
    SetText(FlbTicketScanNote,
            TText::translate("TTicketPage",
                             "«%1»: ставка НДС в каталоге (%2%) на дату чека не действует, "
                             "в чек поставлена ставка %3%.")
                .arg(QString::fromStdString(good.name))
                .arg(good.vat)
                .arg(rate));
    FlbTicketScanNote->show();
}

void TTicketPage::saveToGoods(const store::Good& good) {
    TLocalData::Database database = FedTicketScan->Database();
    if (!database) return;
    RunOffThread(
        this,
        [database, good]() {
            TSavedGood saved;
            try {
                saved.problem = store::GoodsCatalog(database).Add(good).problem;
            } catch (const std::exception& e) {
                saved.error = QString::fromStdString(e.what());
            }
            return saved;
        },
        [this, barcode = QString::fromStdString(good.barcode)](const TSavedGood& saved) {
            if (saved.problem == store::GoodProblem::None && saved.error.isEmpty()) return;
            TText text;
            if (saved.problem == store::GoodProblem::DuplicateBarcode)
                text =
                    TText::translate("TTicketPage", "Товар со штрихкодом «%1» уже есть в каталоге.")
                        .arg(barcode);
            else if (!saved.error.isEmpty())
                text = TText::translate("TTicketPage", "Каталог товаров не записал товар: %1")
                           .arg(saved.error);
            else
                text = TText::translate("TTicketPage",
                                        "Каталог товаров не принимает такой товар: проверьте "
                                        "наименование, цену и единицу измерения.");
            ShowMessageDialog(&FServices.window,
                              TText::translate("TTicketPage", "Товар не сохранен в каталоге"), text,
                              nullptr, TDialogKind::dkOk);
        });
}

}  // namespace tellary
