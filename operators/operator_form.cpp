/*
 * Builds the operator editor's fields into a caller's layout and reads them back into a
 * TKKMOperator. BuildOperatorForm adds, in order, the name, role, code, PIN, the cash-box check
 * list and the save button, each field under a caption row; the kind chooses the help texts,
 * object names, placeholders and whether the code can be edited. The returned TOperatorForm points
 * at widgets parented to `parent`, and OperatorFromForm later reads the name, PIN, role and
 * checked cash boxes from it, never the code.
 */
#include "operators/operator_form.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>
#include <algorithm>

#include "operators/cash_box_check_list.h"
#include "operators/operator_roles.h"
#include "ui/field_helpers.h"
#include "ui/style_book.h"
#include "ui/tr_text.h"

namespace tellary {
namespace {

// Translates in the TOperatorForm context, matching the QT_TRANSLATE_NOOP marks below, so the
// stored help texts are translated only when a button is made.
TText Tr(const char* source) { return TText::translate("TOperatorForm", source); }

// `name` becomes the help button's object name; `title` and `text` are untranslated sources.
struct THelp {
    const char* name;
    const char* title;
    const char* text;
};

// The add window explains the fields for a new operator, the settings sub-page for an existing
// one; the double blank after "работать" is the text as it is.
struct TFormTexts {
    THelp role;
    THelp code;
    THelp pin;
};

// Both text sets use the same help button names, so the object names stay the same in either kind;
// only the words differ.
const TFormTexts kAddTexts = {
    {"Button6", QT_TRANSLATE_NOOP("TOperatorForm", "Роль оператора"),
     QT_TRANSLATE_NOOP("TOperatorForm",
                       "Выберите роль оператора кассы, определяющую его доступ и полномочия")},
    {"Button8", QT_TRANSLATE_NOOP("TOperatorForm", "Код оператора"),
     QT_TRANSLATE_NOOP("TOperatorForm",
                       "Введите уникальный код оператора, который используется "
                       "для его идентификации в системе")},
    {"Button9", QT_TRANSLATE_NOOP("TOperatorForm", "ПИН-код"),
     QT_TRANSLATE_NOOP("TOperatorForm",
                       "Введите ПИН-код для подтверждения выполнения текущей операции")},
};

const TFormTexts kSettingsTexts = {
    {"Button6", QT_TRANSLATE_NOOP("TOperatorForm", "Роль оператора"),
     QT_TRANSLATE_NOOP("TOperatorForm",
                       "Кассир может работать  с чеками, внесением и изъятием средств. Старший "
                       "кассир дополнительно формирует отчеты. У Администратора имеется полный "
                       "доступ")},
    {"Button8", QT_TRANSLATE_NOOP("TOperatorForm", "Код оператора"),
     QT_TRANSLATE_NOOP("TOperatorForm",
                       "Введите уникальный код, который используется для идентификации оператора")},
    {"Button9", QT_TRANSLATE_NOOP("TOperatorForm", "ПИН-код"),
     QT_TRANSLATE_NOOP("TOperatorForm",
                       "Введите уникальный код, который используется для идентификации оператора")},
};

// A field's caption with, as the field asks, its help button and the red mark of a required
// field.
void AddCaption(QVBoxLayout* layout, QWidget* parent, QWidget* dialogOwner, const TText& caption,
                const THelp* help, bool required) {
    // A field without help gets a caption row with no button.
    QPushButton* button = help == nullptr
                              ? nullptr
                              : MakeHelpButton(parent, dialogOwner, QString::fromLatin1(help->name),
                                               Tr(help->title), Tr(help->text));
    QHBoxLayout* row = MakeCaptionRow(parent, QString(), caption, required, button);
    // Each caption sits 14 pixels below the field before it.
    layout->addSpacing(14);
    layout->addLayout(row);
}

}  // namespace

TOperatorForm BuildOperatorForm(TOperatorFormKind kind, QWidget* parent, QVBoxLayout* layout,
                                QWidget* dialogOwner) {
    const bool adding = kind == TOperatorFormKind::Add;
    const TFormTexts& texts = adding ? kAddTexts : kSettingsTexts;
    TOperatorForm form;

    AddCaption(layout, parent, dialogOwner, TText::translate("TOperatorForm", "ФИО оператора"),
               nullptr, true);
    form.edOperatorName = new QLineEdit(parent);
    form.edOperatorName->setObjectName(QStringLiteral("edOperatorName"));
    // The placeholder is only for a new operator; the settings form shows the stored name instead.
    if (adding)
        SetPlaceholderText(form.edOperatorName,
                           TText::translate("TOperatorForm", "Кайратовна И.К."));
    AddClearButton(form.edOperatorName, QStringLiteral("btnOperatorNameClear"));
    layout->addWidget(form.edOperatorName);

    AddCaption(layout, parent, dialogOwner, TText::translate("TOperatorForm", "Роль оператора"),
               &texts.role, true);
    form.cbOperatorRole = new QComboBox(parent);
    form.cbOperatorRole->setObjectName(QStringLiteral("cbOperatorRole"));
    // The roles come from OperatorRoleEntries, and the first is selected at once, so the add
    // window's role check passes from the start.
    SetItemTexts(form.cbOperatorRole, OperatorRoleEntries());
    form.cbOperatorRole->setCurrentIndex(0);
    layout->addWidget(form.cbOperatorRole);

    AddCaption(layout, parent, dialogOwner, TText::translate("TOperatorForm", "Код оператора"),
               &texts.code, false);
    form.edOperatorCode = new QLineEdit(parent);
    if (adding) {
        // When adding, the code field is editable and shows "0", yet OperatorFromForm never reads
        // it.
        form.edOperatorCode->setObjectName(QStringLiteral("edOperatorCode_"));
        form.edOperatorCode->setPlaceholderText(QStringLiteral("0"));
    } else {
        // The code names the operator the core updates: it is shown, never edited, so the form
        // has no clear button that could turn the save into a new operator.
        form.edOperatorCode->setObjectName(QStringLiteral("edOperatorCode"));
        form.edOperatorCode->setReadOnly(true);
        form.edOperatorCode->setValidator(new QRegularExpressionValidator(
            QRegularExpression(QStringLiteral("[0-9]*")), form.edOperatorCode));
        form.edOperatorCode->setInputMethodHints(Qt::ImhDigitsOnly);
    }
    layout->addWidget(form.edOperatorCode);

    AddCaption(layout, parent, dialogOwner, TText::translate("TOperatorForm", "Придумайте ПИН-код"),
               &texts.pin, true);
    form.edOperatorPin = new QLineEdit(parent);
    // The PIN field's object name differs by kind, as the code field's does.
    form.edOperatorPin->setObjectName(adding ? QStringLiteral("edOperatorPin")
                                             : QStringLiteral("edOperatorPinCode"));
    form.edOperatorPin->setEchoMode(QLineEdit::Password);
    if (adding) form.edOperatorPin->setPlaceholderText(QStringLiteral("0000"));
    // The PIN is masked; the reveal button lets the user see what was typed.
    AddRevealButton(form.edOperatorPin, QStringLiteral("btnOperatorPinShow"));
    layout->addWidget(form.edOperatorPin);

    layout->addSpacing(28);
    auto* boxesTitle = new QLabel(parent);
    SetText(boxesTitle, TText::translate("TOperatorForm", "Доступные кассы"));
    SetStyleName(boxesTitle, QStringLiteral("SectionTitleStyle"));
    layout->addWidget(boxesTitle);
    layout->addSpacing(10);
    // The search box's name differs by kind, and its clear button's name is derived from it.
    form.cashBoxes = new TCashBoxCheckList(
        adding ? QStringLiteral("sbCashBox") : QStringLiteral("edSearchCashBoxForOperator"),
        parent);
    layout->addWidget(form.cashBoxes);

    layout->addSpacing(12);
    form.btnSaveOperator = new QPushButton(parent);
    SetText(form.btnSaveOperator, adding ? TText::translate("TOperatorForm", "Добавить")
                                         : TText::translate("TOperatorForm", "Сохранить"));
    form.btnSaveOperator->setObjectName(QStringLiteral("btnSaveOperator"));
    SetStyleName(form.btnSaveOperator, QStringLiteral("ButtonstylePrimary"));
    // When adding, the button starts disabled until the window's own checks enable it; the
    // settings form starts with it enabled.
    form.btnSaveOperator->setEnabled(!adding);
    layout->addWidget(form.btnSaveOperator);
    return form;
}

TKKMOperator OperatorFromForm(const TOperatorForm& form) {
    TKKMOperator op;
    // toStdString yields UTF-8, so Cyrillic names and PINs keep their characters.
    op.name = form.edOperatorName->text().toStdString();
    op.access_pin = form.edOperatorPin->text().toStdString();
    // The combo box index is clamped to 0..3 before the cast: no selection (−1) becomes 0, and an
    // index of 5 would become 3.
    const int role = std::max(0, form.cbOperatorRole->currentIndex());
    op.role = static_cast<TKKMOperatorRole>(std::min(role, 3));
    // Bindings go through AddBinding in the list's order, checked entries as they stand after
    // reordering.
    for (std::int64_t id : form.cashBoxes->CheckedTags()) op.AddBinding(id);
    return op;
}

}  // namespace tellary
