/*
 * Builds the editor's fields, keeps Save and Delete in step with what is typed, and writes to the
 * catalog through RunOffThread. Every write runs in one order: FWriting is set and confirmRule
 * disables both buttons, the worker opens a GoodsCatalog on the shared database and adds, updates
 * or deletes, and the completion clears FWriting, runs confirmRule again and either closes the
 * window with a result or shows a message and stays open. Entered is the one conversion of the
 * fields into a Good, used both to judge Save and to build what is written.
 */
#include "goods/goods_editor.h"

#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>
#include <exception>

#include "core/reference_tables.h"
#include "store/amount_text.h"
#include "ui/core_texts.h"
#include "ui/dialog_layout.h"
#include "ui/field_helpers.h"
#include "ui/off_thread.h"
#include "ui/style_book.h"
#include "ui/tr_text.h"
#include "ui/vat_choice.h"

namespace tellary {

using store::Good;
using store::GoodProblem;

namespace {

// Equals Qt::UserRole, where addItem stores its data and where findData searches by default, so
// the section box needs no role argument.
constexpr int kCodeRole = Qt::UserRole;

// The clear button is named after the field: edGoodsName gets edGoodsNameClear.
QLineEdit* TextField(QWidget* parent, const char* name, const TText& prompt) {
    auto* field = new QLineEdit(parent);
    field->setObjectName(QString::fromLatin1(name));
    SetPlaceholderText(field, prompt);
    AddClearButton(field, QString::fromLatin1(name) + QStringLiteral("Clear"));
    return field;
}

QComboBox* Choice(QWidget* parent, const char* name) {
    auto* box = new QComboBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setMaxVisibleItems(10);
    InstallComboWheelGuard();
    return box;
}

// What a write of the editor came back with.
struct TWriteResult {
    GoodProblem problem = GoodProblem::None;
    // For a save: the id Add returned for a new good, or the edited good's own id.
    std::int64_t id = 0;
    bool deleted = false;
    QString error;  // the database failed (disk full, locked...)
};

}  // namespace

// Starts as the window for a new good; LoadGood turns it into the one for a stored good. The
// fields scroll inside the fixed size.
TfmGoodsEditor::TfmGoodsEditor(std::shared_ptr<store::LocalDatabase> database, vat::Day day,
                               QWidget* parent)
    : QDialog(parent), FDatabase(std::move(database)), FDay(day) {
    setObjectName(QStringLiteral("fmGoodsEditor"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint);
    SetWindowTitle(this, TText::translate("TfmGoodsEditor", "Новый товар"));
    setFixedSize(kWidth, kHeight);

    QWidget* content = MakeScrollingContent(this, QStringLiteral("GoodsEditorScrollBox"),
                                            QStringLiteral("GoodsEditorContent"));
    buildFields(content);

    // Only name and price edits re-judge Save as they are typed; other fields are read whenever
    // confirmRule next runs.
    connect(FedName, &QLineEdit::textChanged, this, &TfmGoodsEditor::confirmRule);
    connect(FedPrice, &QLineEdit::textChanged, this, &TfmGoodsEditor::confirmRule);
    connect(FbtnSave, &QPushButton::clicked, this, &TfmGoodsEditor::btnGoodsSaveClick);
    connect(FbtnDelete, &QPushButton::clicked, this, &TfmGoodsEditor::btnGoodsDeleteClick);
    confirmRule();
}

void TfmGoodsEditor::buildFields(QWidget* content) {
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(24, 20, 24, 24);
    layout->setSpacing(6);

    FlbTitle = new QLabel(content);
    FlbTitle->setObjectName(QStringLiteral("lbGoodsEditorTitle"));
    SetText(FlbTitle, TText::translate("TfmGoodsEditor", "Новый товар"));
    SetStyleName(FlbTitle, QStringLiteral("PageTitleStyle"));
    layout->addWidget(FlbTitle);
    layout->addSpacing(8);

    // The caption row's first item is its label; making it the input's buddy lets the caption's
    // shortcut focus the input, and the caption doubles as the input's accessible name.
    const auto field = [layout, content](const TText& caption, QWidget* input, bool required,
                                         QWidget* help = nullptr) {
        QHBoxLayout* row = MakeCaptionRow(content, QString(), caption, required, help);
        static_cast<QLabel*>(row->itemAt(0)->widget())->setBuddy(input);
        SetAccessibleName(input, caption);
        layout->addLayout(row);
        layout->addWidget(input);
        layout->addSpacing(6);
    };

    FedName = TextField(content, "edGoodsName",
                        TText::translate("TfmGoodsEditor", "Введите наименование товара"));
    field(TText::translate("TfmGoodsEditor", "Наименование"), FedName, true);

    FedBarcode = TextField(content, "edGoodsBarcode", QStringLiteral("0000000000000"));
    // A scanner ends the code with Enter: that moves on, it does not save a half-filled good.
    FedBarcode->installEventFilter(this);
    field(TText::translate("TfmGoodsEditor", "Штрихкод"), FedBarcode, false);

    FedPrice = TextField(content, "edGoodsPrice", QStringLiteral("0"));
    // Up to 14 digits, then optionally a point or comma and up to 4 digits: "450", "450,5" and
    // "12." pass, "1.23456" and "-5" are refused; a lone separator passes too.
    FedPrice->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[0-9]{0,14}([.,][0-9]{0,4})?")), FedPrice));
    FedPrice->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    field(TText::translate("TfmGoodsEditor", "Цена, ₸"), FedPrice, true);

    FcbSection = Choice(content, "cbGoodsSection");
    // Items carry the section numbers 1 to 32 as data, read by Entered and LoadGood; the shown
    // texts are set apart as one list.
    TTexts sections;
    for (int i = 1; i <= 32; ++i) {
        FcbSection->addItem(QString(), i);
        sections << TText::translate("TfmGoodsEditor", "Секция %1").arg(i);
    }
    SetItemTexts(FcbSection, sections);
    field(TText::translate("TfmGoodsEditor", "Секция"), FcbSection, false);

    FcbUnit = Choice(content, "cbGoodsUnit");
    TTexts units;
    for (const TMeasureUnit& unit : MeasureUnits()) {
        FcbUnit->addItem(QString(),
                         QString::fromUtf8(unit.code.data(), static_cast<int>(unit.code.size())));
        units << MeasureUnitText(unit.code);
    }
    SetItemTexts(FcbUnit, units);
    field(TText::translate("TfmGoodsEditor", "Единица измерения"), FcbUnit, false);

    FcbTax = Choice(content, "cbGoodsTax");
    SetVatChoices(FcbTax, vat::Choices(FDay, false), vat::kNone);
    field(TText::translate("TfmGoodsEditor", "НДС"), FcbTax, false);

    FedProductId = TextField(content, "edGoodsProductId", QStringLiteral("0"));
    QPushButton* help = MakeHelpButton(
        content, this, QStringLiteral("btnHelpGoodsProductId"),
        TText::translate("TfmGoodsEditor", "ID продукта"),
        TText::translate("TfmGoodsEditor",
                         "Идентификатор товара в национальном каталоге товаров. Он передается в "
                         "чеке вместе с позицией"));
    // Neither this button nor Delete is auto-default, so focusing one never takes Enter away from
    // Save, the default button.
    help->setAutoDefault(false);
    field(TText::translate("TfmGoodsEditor", "ID продукта"), FedProductId, false, help);

    FchkMarking = new QCheckBox(content);
    FchkMarking->setObjectName(QStringLiteral("chkGoodsMarking"));
    SetText(FchkMarking, TText::translate("TfmGoodsEditor",
                                          "Маркированный товар: на кассе нужен код маркировки"));
    layout->addWidget(FchkMarking);
    layout->addSpacing(16);

    FbtnSave = new QPushButton(content);
    FbtnSave->setObjectName(QStringLiteral("btnGoodsSave"));
    SetText(FbtnSave, TText::translate("TfmGoodsEditor", "Сохранить"));
    FbtnSave->setMinimumHeight(40);
    FbtnSave->setDefault(true);
    SetStyleName(FbtnSave, QStringLiteral("ButtonstylePrimary"));
    layout->addWidget(FbtnSave);

    FbtnDelete = new QPushButton(content);
    FbtnDelete->setObjectName(QStringLiteral("btnGoodsDelete"));
    SetText(FbtnDelete, TText::translate("TfmGoodsEditor", "Удалить товар"));
    FbtnDelete->setAutoDefault(false);
    SetStyleName(FbtnDelete, QStringLiteral("ButtonstyleDestructive"));
    FbtnDelete->hide();
    layout->addWidget(FbtnDelete);
    layout->addStretch(1);

    // Done last, once the boxes are filled; if the default code is not among the units, findData
    // gives -1 and no unit is selected.
    FcbSection->setCurrentIndex(0);
    FcbUnit->setCurrentIndex(
        FcbUnit->findData(QString::fromLatin1(store::kDefaultUnitCode.data(),
                                              static_cast<int>(store::kDefaultUnitCode.size())),
                          kCodeRole));
}

// Return or Enter in the barcode field moves focus on and is consumed, so it never presses the
// default Save button; everything else goes to QDialog.
bool TfmGoodsEditor::eventFilter(QObject* watched, QEvent* event) {
    if (watched == FedBarcode && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            focusNextChild();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TfmGoodsEditor::reject() {
    // Escape and the close button do nothing until the completion clears FWriting.
    if (!FWriting) QDialog::reject();
}

// A non-zero FId turns the next save into an Update and lets Delete go on.
void TfmGoodsEditor::LoadGood(const Good& good) {
    FId = good.id;
    SetWindowTitle(this, TText::translate("TfmGoodsEditor", "Изменить товар"));
    SetText(FlbTitle, TText::translate("TfmGoodsEditor", "Изменить товар"));
    FedName->setText(QString::fromStdString(good.name));
    FedBarcode->setText(QString::fromStdString(good.barcode));
    FedPrice->setText(QString::fromStdString(store::AmountText(good.priceUnits)));
    FcbSection->setCurrentIndex(FcbSection->findData(good.section));
    FcbUnit->setCurrentIndex(FcbUnit->findData(QString::fromStdString(good.unitCode), kCodeRole));
    ChooseVatRate(FcbTax, good.vat);
    FedProductId->setText(QString::fromStdString(good.productId));
    FchkMarking->setChecked(good.markingRequired);
    FbtnDelete->show();
    // setText above already ran confirmRule for name and price while other fields held old values;
    // this run sees all of them loaded.
    confirmRule();
}

// Name, barcode and product id are trimmed; with no section selected the section reads as 0.
Good TfmGoodsEditor::Entered() const {
    Good g;
    g.id = FId;
    g.name = FedName->text().trimmed().toStdString();
    g.barcode = FedBarcode->text().trimmed().toStdString();
    g.priceUnits = store::ParseTypedAmount(FedPrice->text().toStdString()).value_or(-1);
    g.section = FcbSection->currentData().toInt();
    g.unitCode = FcbUnit->currentData(kCodeRole).toString().toStdString();
    g.vat = ChosenVatRate(FcbTax);
    g.productId = FedProductId->text().trimmed().toStdString();
    g.markingRequired = FchkMarking->isChecked();
    return g;
}

// A price text the filter admits but that is no amount ("," alone) keeps the button disabled,
// like an empty name: what the catalog would refuse is never sent to it.
void TfmGoodsEditor::confirmRule() {
    const Good g = Entered();
    // Only a typed price can be marked bad; an empty one is not styled as an error but still keeps
    // Save disabled.
    const bool priceBad = !FedPrice->text().isEmpty() && g.priceUnits < 0;
    const QString wanted = priceBad ? QStringLiteral("FieldErrorStyle") : QString();
    // Set only on a change, not on every keystroke.
    if (StyleNameOf(FedPrice) != wanted) SetStyleName(FedPrice, wanted);
    FbtnSave->setEnabled(!FWriting && !FedPrice->text().isEmpty() &&
                         store::CheckGood(g) == GoodProblem::None);
    FbtnDelete->setEnabled(!FWriting);
}

void TfmGoodsEditor::btnGoodsSaveClick() {
    if (!FbtnSave->isEnabled() || FWriting || !FDatabase) return;
    const Good good = Entered();
    // Set before confirmRule so both buttons are off before the worker starts and a second click
    // finds FWriting.
    FWriting = true;
    confirmRule();
    RunOffThread(
        this,
        [database = FDatabase, good]() {
            TWriteResult r;
            try {
                store::GoodsCatalog catalog(database);
                if (good.id == 0) {
                    const store::GoodWrite w = catalog.Add(good);
                    r.problem = w.problem;
                    r.id = w.id;
                } else {
                    r.problem = catalog.Update(good);
                    r.id = good.id;
                }
            } catch (const std::exception& e) {
                // Failures become error text, so the completion always receives a result.
                r.error = QString::fromStdString(e.what());
            }
            return r;
        },
        [this, good](TWriteResult& r) {
            FWriting = false;
            confirmRule();
            // A database error or a catalog problem such as a duplicate barcode shows a message
            // and leaves the fields as typed.
            if (!r.error.isEmpty() || r.problem != GoodProblem::None) {
                showProblem(r.problem, r.error);
                return;
            }
            // Saved() is the good as sent plus the id the write reported: a new good stored as id
            // 57 comes back with 57 instead of 0.
            FSaved = good;
            FSaved.id = r.id;
            accept();
        });
}

void TfmGoodsEditor::btnGoodsDeleteClick() {
    if (FId == 0 || FWriting || !FDatabase) return;
    ShowMessageDialog(
        this, TText::translate("TfmGoodsEditor", "Удалить товар"),
        TText::translate("TfmGoodsEditor", "Вы действительно хотите удалить товар «%1»?")
            .arg(FedName->text()),
        [this](int button) {
            // Only button 1 of the question goes on; FWriting is read again because the answer
            // arrives after the question was asked.
            if (button != 1 || FWriting) return;
            FWriting = true;
            confirmRule();
            RunOffThread(
                this,
                [database = FDatabase, id = FId]() {
                    TWriteResult r;
                    try {
                        store::GoodsCatalog(database).Delete(id);
                        r.deleted = true;
                    } catch (const std::exception& e) {
                        r.error = QString::fromStdString(e.what());
                    }
                    return r;
                },
                [this](TWriteResult& r) {
                    FWriting = false;
                    confirmRule();
                    if (!r.error.isEmpty()) {
                        ShowMessageDialog(
                            this, TText::translate("TfmGoodsEditor", "Товар не удален"),
                            TText::translate("TfmGoodsEditor",
                                             "Каталог товаров не записал изменение: %1")
                                .arg(r.error),
                            nullptr, TDialogKind::dkOk);
                        return;
                    }
                    // Result 2, distinct from Accepted (1) and Rejected (0).
                    done(Deleted);
                });
        },
        TDialogKind::dkCancelDelete);
}

// A duplicate names the barcode as typed and trimmed, a good gone from the catalog has its own
// text, and any other case shows the database's error text.
void TfmGoodsEditor::showProblem(GoodProblem problem, const QString& error) {
    TText text;
    if (problem == GoodProblem::DuplicateBarcode)
        text = TText::translate("TfmGoodsEditor", "Товар со штрихкодом «%1» уже есть в каталоге.")
                   .arg(FedBarcode->text().trimmed());
    else if (problem == GoodProblem::NotFound)
        text = TText::translate("TfmGoodsEditor", "Этого товара уже нет в каталоге.");
    else
        text = TText::translate("TfmGoodsEditor", "Каталог товаров не записал изменение: %1")
                   .arg(error);
    ShowMessageDialog(this, TText::translate("TfmGoodsEditor", "Товар не сохранен"), text, nullptr,
                      TDialogKind::dkOk);
}

}  // namespace tellary
