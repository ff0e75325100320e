/*
 * Edits one receipt printer in a fixed-size dialog and reports the outcome only through the
 * dialog's result code. buildFields creates the widgets, and the constructor then wires them. Each
 * edit of the name or address, and each language change, runs confirmRule, which asks Problem()
 * and enables Save and Test only when it is empty. Entered() turns the fields into a
 * TReceiptPrinter, used both for the test strip and by the caller after Accepted. LoadPrinter
 * switches the blank new-printer form to an existing printer and reveals the delete button, which
 * ends the dialog with Deleted.
 */
#include "printers/receipt_printer_editor.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "escpos/address.h"
#include "ui/dialog_layout.h"
#include "ui/field_helpers.h"
#include "ui/style_book.h"
#include "viewer/receipt_printer_jobs.h"

namespace tellary {
namespace {

// The clear button is named after the field with a Clear suffix, so edReceiptPrinterName gets
// edReceiptPrinterNameClear.
QLineEdit* TextField(QWidget* parent, const char* name, const TText& prompt) {
    auto* field = new QLineEdit(parent);
    field->setObjectName(QString::fromLatin1(name));
    SetPlaceholderText(field, prompt);
    AddClearButton(field, QString::fromLatin1(name) + QStringLiteral("Clear"));
    return field;
}

QCheckBox* Check(QWidget* parent, const char* name, const TText& text) {
    auto* box = new QCheckBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    SetText(box, text);
    return box;
}

}  // namespace

// The closing confirmRule call disables Save and Test for the empty new-printer form, since
// Problem() reports a missing name.
TfmReceiptPrinterEditor::TfmReceiptPrinterEditor(QStringList taken, QWidget* parent)
    : QDialog(parent), FTaken(std::move(taken)) {
    setObjectName(QStringLiteral("fmReceiptPrinterEditor"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint);
    SetWindowTitle(this, TText::translate("TfmReceiptPrinterEditor", "Новый принтер чеков"));
    setFixedSize(kWidth, kHeight);

    QWidget* content = MakeScrollingContent(this, QStringLiteral("ReceiptPrinterEditorScrollBox"),
                                            QStringLiteral("ReceiptPrinterEditorContent"));
    buildFields(content);

    // Only the name and address feed Problem(), so only they trigger the check again.
    connect(FedName, &QLineEdit::textChanged, this, &TfmReceiptPrinterEditor::confirmRule);
    connect(FedAddress, &QLineEdit::textChanged, this, &TfmReceiptPrinterEditor::confirmRule);
    connect(FbtnTest, &QPushButton::clicked, this,
            &TfmReceiptPrinterEditor::btnReceiptPrinterTestClick);
    connect(FbtnSave, &QPushButton::clicked, this,
            &TfmReceiptPrinterEditor::btnReceiptPrinterSaveClick);
    connect(FbtnDelete, &QPushButton::clicked, this,
            &TfmReceiptPrinterEditor::btnReceiptPrinterDeleteClick);
    // The problem text is translated, so it is rebuilt when the language changes.
    OnLanguageChange(this, [this] { confirmRule(); });
    confirmRule();
}

void TfmReceiptPrinterEditor::buildFields(QWidget* content) {
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(24, 20, 24, 24);
    layout->setSpacing(6);

    FlbTitle = new QLabel(content);
    FlbTitle->setObjectName(QStringLiteral("lbReceiptPrinterEditorTitle"));
    SetText(FlbTitle, TText::translate("TfmReceiptPrinterEditor", "Новый принтер чеков"));
    SetStyleName(FlbTitle, QStringLiteral("PageTitleStyle"));
    layout->addWidget(FlbTitle);
    layout->addSpacing(8);

    // The caption row's first item is its label; making the input its buddy sends the label's
    // shortcut focus to the input.
    const auto field = [layout, content](const TText& caption, QWidget* input) {
        QHBoxLayout* row = MakeCaptionRow(content, QString(), caption, true);
        static_cast<QLabel*>(row->itemAt(0)->widget())->setBuddy(input);
        SetAccessibleName(input, caption);
        layout->addLayout(row);
        layout->addWidget(input);
        layout->addSpacing(6);
    };

    FedName = TextField(content, "edReceiptPrinterName",
                        TText::translate("TfmReceiptPrinterEditor", "Например, Касса 1"));
    field(TText::translate("TfmReceiptPrinterEditor", "Название"), FedName);

    FedAddress = TextField(content, "edReceiptPrinterAddress",
                           TText::translate("TfmReceiptPrinterEditor",
                                            "192.168.1.50, 192.168.1.50:9100 или /dev/usb/lp0"));
    field(TText::translate("TfmReceiptPrinterEditor", "Адрес в сети или устройство USB"),
          FedAddress);

    FcbPaper = new QComboBox(content);
    FcbPaper->setObjectName(QStringLiteral("cbReceiptPrinterPaper"));
    // Each item's data is the width as text; Entered() stores that data, not the translated
    // caption.
    FcbPaper->addItem(QString(), QStringLiteral("58"));
    FcbPaper->addItem(QString(), QStringLiteral("80"));
    SetItemTexts(FcbPaper, {TText::translate("TfmReceiptPrinterEditor", "58 мм"),
                            TText::translate("TfmReceiptPrinterEditor", "80 мм")});
    InstallComboWheelGuard();
    // A new printer starts at 80 mm.
    FcbPaper->setCurrentIndex(1);
    field(TText::translate("TfmReceiptPrinterEditor", "Ширина бумаги"), FcbPaper);

    FchkCut = Check(content, "chkReceiptPrinterCut",
                    TText::translate("TfmReceiptPrinterEditor", "Отрезать чек"));
    FchkCut->setChecked(true);
    layout->addWidget(FchkCut);
    FchkDrawer = Check(content, "chkReceiptPrinterDrawer",
                       TText::translate("TfmReceiptPrinterEditor",
                                        "Открывать денежный ящик при оплате наличными"));
    layout->addWidget(FchkDrawer);
    FchkAutoPrint =
        Check(content, "chkReceiptPrinterAutoPrint",
              TText::translate("TfmReceiptPrinterEditor", "Печатать чек сразу после продажи"));
    SetToolTip(FchkAutoPrint,
               TText::translate("TfmReceiptPrinterEditor",
                                "Чеки, внесения и изъятия печатаются без окна просмотра. Так "
                                "печатает только один принтер."));
    layout->addWidget(FchkAutoPrint);
    layout->addSpacing(8);

    FlbProblem = new QLabel(content);
    FlbProblem->setObjectName(QStringLiteral("lbReceiptPrinterProblem"));
    FlbProblem->setWordWrap(true);
    // It repeats the name and address as typed.
    FlbProblem->setTextFormat(Qt::PlainText);
    SetStyleName(FlbProblem, QStringLiteral("CaptionStyle"));
    layout->addWidget(FlbProblem);
    layout->addSpacing(8);

    FbtnTest = new QPushButton(content);
    FbtnTest->setObjectName(QStringLiteral("btnReceiptPrinterTest"));
    SetText(FbtnTest, TText::translate("TfmReceiptPrinterEditor", "Пробная печать"));
    // With auto-default off, Enter in a field triggers Save, the default button, rather than Test.
    FbtnTest->setAutoDefault(false);
    FbtnTest->setMinimumHeight(40);
    SetStyleName(FbtnTest, QStringLiteral("ButtonstyleSecondary"));
    layout->addWidget(FbtnTest);

    FbtnSave = new QPushButton(content);
    FbtnSave->setObjectName(QStringLiteral("btnReceiptPrinterSave"));
    SetText(FbtnSave, TText::translate("TfmReceiptPrinterEditor", "Сохранить"));
    FbtnSave->setMinimumHeight(40);
    FbtnSave->setDefault(true);
    SetStyleName(FbtnSave, QStringLiteral("ButtonstylePrimary"));
    layout->addWidget(FbtnSave);

    FbtnDelete = new QPushButton(content);
    FbtnDelete->setObjectName(QStringLiteral("btnReceiptPrinterDelete"));
    SetText(FbtnDelete, TText::translate("TfmReceiptPrinterEditor", "Удалить принтер"));
    FbtnDelete->setAutoDefault(false);
    SetStyleName(FbtnDelete, QStringLiteral("ButtonstyleDestructive"));
    // Hidden until LoadPrinter, so a new printer cannot be deleted.
    FbtnDelete->hide();
    layout->addWidget(FbtnDelete);
    layout->addStretch(1);
}

void TfmReceiptPrinterEditor::LoadPrinter(const TReceiptPrinter& printer) {
    SetWindowTitle(this, TText::translate("TfmReceiptPrinterEditor", "Принтер чеков"));
    SetText(FlbTitle, TText::translate("TfmReceiptPrinterEditor", "Принтер чеков"));
    FedName->setText(QString::fromStdString(printer.Name));
    FedAddress->setText(QString::fromStdString(printer.Address));
    // Any paper value other than "58" is shown as 80 mm.
    FcbPaper->setCurrentIndex(printer.Paper == "58" ? 0 : 1);
    FchkCut->setChecked(printer.Cut);
    FchkDrawer->setChecked(printer.OpenDrawer);
    FchkAutoPrint->setChecked(printer.AutoPrint);
    FbtnDelete->show();
    // Runs the check after all fields are filled from the printer.
    confirmRule();
}

TReceiptPrinter TfmReceiptPrinterEditor::Entered() const {
    TReceiptPrinter p;
    // Name and address are trimmed, so " Kasse " is saved, and checked against taken names, as
    // "Kasse".
    p.Name = FedName->text().trimmed().toStdString();
    p.Address = FedAddress->text().trimmed().toStdString();
    p.Paper = FcbPaper->currentData().toString().toStdString();
    p.Cut = FchkCut->isChecked();
    p.OpenDrawer = FchkDrawer->isChecked();
    p.AutoPrint = FchkAutoPrint->isChecked();
    return p;
}

// Checks run in a fixed order and the first failure wins: empty name, taken name, empty address,
// then an address ParseAddress rejects. A taken name with an empty address reports only the taken
// name.
TText TfmReceiptPrinterEditor::Problem() const {
    const TReceiptPrinter p = Entered();
    if (p.Name.empty())
        return TText::translate("TfmReceiptPrinterEditor", "Укажите название принтера.");
    // The comparison is exact and case-sensitive, as QStringList::contains is by default.
    if (FTaken.contains(QString::fromStdString(p.Name)))
        return TText::translate("TfmReceiptPrinterEditor", "Принтер «%1» уже есть.")
            .arg(QString::fromStdString(p.Name));
    if (p.Address.empty())
        return TText::translate("TfmReceiptPrinterEditor",
                                "Укажите адрес принтера в сети или его устройство USB.");
    if (!escpos::ParseAddress(p.Address))
        return TText::translate("TfmReceiptPrinterEditor",
                                "Адрес «%1» не подходит: укажите адрес или адрес:порт принтера "
                                "в сети или устройство, например /dev/usb/lp0.")
            .arg(QString::fromStdString(p.Address));
    return {};
}

// An empty field is not yet a mistake: only what was typed wrong is told.
void TfmReceiptPrinterEditor::confirmRule() {
    const TText problem = Problem();
    // With a name typed but no address, no message shows, yet Save stays disabled because
    // Problem() is not empty.
    const bool typed =
        !FedName->text().trimmed().isEmpty() && !FedAddress->text().trimmed().isEmpty();
    FlbProblem->setText(typed ? problem.toString() : QString());
    FlbProblem->setVisible(typed && !problem.isEmpty());
    FbtnSave->setEnabled(problem.isEmpty());
    // Test also stays disabled while a test job is running.
    FbtnTest->setEnabled(problem.isEmpty() && !FTesting);
}

void TfmReceiptPrinterEditor::btnReceiptPrinterTestClick() {
    // FTesting is set and confirmRule run before printing, so the Test button is disabled until
    // the callback clears the flag.
    if (!FbtnTest->isEnabled() || FTesting) return;
    FTesting = true;
    confirmRule();
    // The printer is captured by value, so the message names the printer as it was when tested,
    // even if the fields change meanwhile.
    const TReceiptPrinter printer = Entered();
    PrintTestStrip(this, this, printer, [this, printer](const TReceiptJobResult& result) {
        // Clearing the flag and checking again re-enables Test only if the fields are still valid;
        // testFinished is emitted whether or not the strip printed, while a message appears only
        // when it did.
        FTesting = false;
        confirmRule();
        if (result.Printed())
            ShowMessageDialog(this, TText::translate("TfmReceiptPrinterEditor", "Пробная печать"),
                              TText::translate("TfmReceiptPrinterEditor",
                                               "Пробная страница напечатана на принтере «%1».")
                                  .arg(QString::fromStdString(printer.Name)),
                              nullptr, TDialogKind::dkOk);
        emit testFinished(result.Printed());
    });
}

void TfmReceiptPrinterEditor::btnReceiptPrinterSaveClick() {
    // The enabled check stops accept() while the fields are invalid; accept() ends with Accepted,
    // after which the page reads Entered().
    if (!FbtnSave->isEnabled()) return;
    accept();
}

void TfmReceiptPrinterEditor::btnReceiptPrinterDeleteClick() {
    // The question uses the name as currently typed. Only button 1 ends the dialog with Deleted;
    // any other answer leaves the editor open.
    ShowMessageDialog(
        this, TText::translate("TfmReceiptPrinterEditor", "Удалить принтер"),
        TText::translate("TfmReceiptPrinterEditor", "Вы действительно хотите удалить принтер «%1»?")
            .arg(FedName->text()),
        [this](int button) {
            if (button == 1) done(Deleted);
        },
        TDialogKind::dkCancelDelete);
}

}  // namespace tellary
