/*
 * Builds the receipt-printer page inside the given widget and keeps it in step with the printer
 * list held in the shared settings. The list model holds a copy of that settings vector. reload()
 * refills the copy at construction and on each Opening(). Every change goes the other way: it
 * edits the settings vector directly, saves it, then reloads the copy, so model rows and vector
 * indexes stay the same. The add button, a click on an entry or Enter on it opens a non-modal
 * editor, and its finished signal chooses between keeping, deleting or doing nothing.
 */
#include "printers/printers_page.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "core/settings.h"
#include "printers/receipt_printer_editor.h"
#include "printers/receipt_printer_list_model.h"
#include "ui/dialog_layout.h"
#include "ui/style_book.h"
#include "ui/tr_text.h"
#include "ui/two_line_list_delegate.h"

namespace tellary {

// Parenting to `page` ties this object's lifetime to the page widget; build() must run before
// reload(), which uses the model and empty label that build() creates.
TPrintersPage::TPrintersPage(QWidget* page, const TPageServices& services)
    : QObject(page), FServices(services) {
    build(page);
    reload();
}

void TPrintersPage::build(QWidget* page) {
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(32, 28, 32, 20);
    layout->setSpacing(12);

    auto* title = new QLabel(page);
    title->setObjectName(QStringLiteral("lbPrintersTitle"));
    SetText(title, TText::translate("TPrintersPage", "Принтеры чеков"));
    SetStyleName(title, QStringLiteral("PageTitleStyle"));
    layout->addWidget(title);

    auto* about = new QLabel(page);
    about->setObjectName(QStringLiteral("lbPrintersAbout"));
    about->setWordWrap(true);
    SetText(about, TText::translate("TPrintersPage",
                                    "Чековые принтеры 58 и 80 мм, подключенные по сети или USB, "
                                    "печатают без драйвера. Принтеры с драйвером выбираются в "
                                    "окне просмотра документа."));
    SetStyleName(about, QStringLiteral("CaptionStyle"));
    layout->addWidget(about);

    FbtnAdd = new QPushButton(page);
    FbtnAdd->setObjectName(QStringLiteral("btnReceiptPrinterAdd"));
    SetText(FbtnAdd, TText::translate("TPrintersPage", "Добавить принтер"));
    SetStyleName(FbtnAdd, QStringLiteral("ButtonstylePrimary"));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(FbtnAdd);
    buttons->addStretch(1);
    layout->addLayout(buttons);

    // The model is owned by this page object rather than by the list view.
    FModel = new TReceiptPrinterListModel(this);
    FlbxReceiptPrinters = new QListView(page);
    FlbxReceiptPrinters->setObjectName(QStringLiteral("lbxReceiptPrinters"));
    SetStyleName(FlbxReceiptPrinters, QStringLiteral("CashBoxListStyle"));
    FlbxReceiptPrinters->setModel(FModel);
    FlbxReceiptPrinters->setItemDelegate(
        new TTwoLineListDelegate(QStringLiteral("GoodsListItemStyle"), FlbxReceiptPrinters));
    FlbxReceiptPrinters->setSelectionMode(QAbstractItemView::SingleSelection);
    FlbxReceiptPrinters->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FlbxReceiptPrinters->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    FlbxReceiptPrinters->setMouseTracking(true);
    // The filter lets eventFilter see the list's key presses, so Delete can ask to remove the
    // current entry.
    FlbxReceiptPrinters->installEventFilter(this);
    SetAccessibleName(FlbxReceiptPrinters, TText::translate("TPrintersPage", "Принтеры чеков"));
    layout->addWidget(FlbxReceiptPrinters, 1);

    // The empty-state label lives inside the list's viewport, over the rows area, rather than in
    // the page layout; reload() shows it only when the model has zero rows.
    FlbEmpty = new QLabel(FlbxReceiptPrinters->viewport());
    FlbEmpty->setObjectName(QStringLiteral("lbReceiptPrintersEmpty"));
    FlbEmpty->setAlignment(Qt::AlignCenter);
    FlbEmpty->setWordWrap(true);
    SetText(FlbEmpty, TText::translate("TPrintersPage",
                                       "Принтеров чеков пока нет. Добавьте принтер, "
                                       "подключенный по сети или USB."));
    SetStyleName(FlbEmpty, QStringLiteral("CaptionStyle"));
    auto* inside = new QVBoxLayout(FlbxReceiptPrinters->viewport());
    inside->setContentsMargins(16, 32, 16, 32);
    inside->addWidget(FlbEmpty, 0, Qt::AlignTop);

    // Row -1 makes OpenEditor open a blank editor for a new printer.
    connect(FbtnAdd, &QPushButton::clicked, this, [this] { OpenEditor(-1); });
    const auto open = [this](const QModelIndex& index) { OpenEditor(index.row()); };
    connect(FlbxReceiptPrinters, &QListView::clicked, this, open);
    // Enter opens an entry too, unless the style already turns every click into an activation.
    connect(FlbxReceiptPrinters, &QListView::activated, this, [this, open](const QModelIndex& i) {
        if (!FlbxReceiptPrinters->style()->styleHint(QStyle::SH_ItemView_ActivateItemOnSingleClick,
                                                     nullptr, FlbxReceiptPrinters))
            open(i);
    });
}

void TPrintersPage::Opening() { reload(); }

void TPrintersPage::reload() {
    // SetPrinters takes the vector by value, so the model gets a copy and later edits to the
    // settings do not show until the next reload.
    FModel->SetPrinters(FServices.settings.ReceiptPrinters);
    FlbEmpty->setVisible(FModel->rowCount() == 0);
}

TfmReceiptPrinterEditor* TPrintersPage::OpenEditor(int row) {
    // Printer() returns null for a row outside the model, so such a row is treated as -1, a new
    // printer.
    const TReceiptPrinter* chosen = FModel->Printer(row);
    if (chosen == nullptr) row = -1;
    // The names of all other printers go to the editor so that it rejects a duplicate, while the
    // edited printer may keep its own name; rows A, B, C with row 1 give taken = A, C.
    QStringList taken;
    for (int i = 0; i < FModel->rowCount(); ++i)
        if (i != row) taken << QString::fromStdString(FModel->Printer(i)->Name);
    auto* editor = new TfmReceiptPrinterEditor(taken, &FServices.window);
    if (chosen != nullptr) editor->LoadPrinter(*chosen);
    // The editor is shown with open(), so its result arrives here later; deleteLater defers
    // destruction, so Entered() can still be read within this handler.
    connect(editor, &QDialog::finished, this, [this, editor, row](int result) {
        editor->deleteLater();
        if (result == QDialog::Accepted)
            keep(row, editor->Entered());
        else if (result == TfmReceiptPrinterEditor::Deleted)
            remove(row);
    });
    editor->open();
    return editor;
}

void TPrintersPage::keep(int row, const TReceiptPrinter& printer) {
    std::vector<TReceiptPrinter>& printers = FServices.settings.ReceiptPrinters;
    // A valid row replaces that entry; -1 or any other out-of-range row appends at the end.
    if (row >= 0 && row < static_cast<int>(printers.size())) {
        const std::string old = printers[static_cast<std::size_t>(row)].Name;
        printers[static_cast<std::size_t>(row)] = printer;
        // The viewer's choice follows a renamed printer.
        if (FServices.settings.PrinterName == old) FServices.settings.PrinterName = printer.Name;
    } else {
        printers.push_back(printer);
    }
    // Only one printer may print automatically, so enabling it here clears the flag on every other
    // entry, matched by name; with A on and B saved with auto on, A ends off and B on.
    if (printer.AutoPrint)
        for (TReceiptPrinter& other : printers)
            if (other.Name != printer.Name) other.AutoPrint = false;
    // Saved first, then reloaded, so the list shows exactly what was written.
    FServices.settings.SaveSettings();
    reload();
}

void TPrintersPage::remove(int row) {
    std::vector<TReceiptPrinter>& printers = FServices.settings.ReceiptPrinters;
    // An out-of-range row, including -1, changes and saves nothing.
    if (row < 0 || row >= static_cast<int>(printers.size())) return;
    printers.erase(printers.begin() + row);
    FServices.settings.SaveSettings();
    reload();
}

bool TPrintersPage::eventFilter(QObject* watched, QEvent* event) {
    // Delete is consumed even when no row is current; the invalid index gives row -1, and
    // askDelete finds no printer and returns.
    if (watched == FlbxReceiptPrinters && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
        askDelete(FlbxReceiptPrinters->currentIndex().row());
        return true;
    }
    return QObject::eventFilter(watched, event);
}

void TPrintersPage::askDelete(int row) {
    const TReceiptPrinter* printer = FModel->Printer(row);
    if (printer == nullptr) return;
    // Only button 1 of the cancel/delete question removes the printer; any other answer leaves the
    // list as it is.
    ShowMessageDialog(
        &FServices.window, TText::translate("TPrintersPage", "Удалить принтер"),
        TText::translate("TPrintersPage", "Вы действительно хотите удалить принтер «%1»?")
            .arg(QString::fromStdString(printer->Name)),
        [this, row](int button) {
            if (button == 1) remove(row);
        },
        TDialogKind::dkCancelDelete);
}

}  // namespace tellary
