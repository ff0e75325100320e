/*
 * Builds the settings form into its sub-page and connects the save button. Open copies the chosen
 * record into FOpened and into the fields, then asks the core for the cash boxes and switches to
 * the sub-page only once that reply is read. EditedOperator merges the form with FOpened, so Open
 * must have run before a save. Saving sends the merged record and, once the confirmation dialog
 * closes, calls the refresh callback.
 */
#include "operators/operator_settings_page.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "cashboxes/cash_box_entry.h"
#include "operators/cash_box_check_list.h"
#include "ui/command_call.h"
#include "ui/dialog_layout.h"
#include "ui/sub_page_shell.h"
#include "ui/tr_text.h"

namespace tellary {

TOperatorSettingsPage::TOperatorSettingsPage(const TPageServices& services, QWidget* page,
                                             std::function<void()> refresh)
    : QObject(page), FServices(services), FRefresh(std::move(refresh)) {
    auto* outer = new QVBoxLayout(page);
    outer->setContentsMargins(0, 0, 0, 24);
    auto* column = new QWidget(page);
    column->setObjectName(QStringLiteral("OperatorSettingsForm"));
    column->setMaximumWidth(520);
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    // The form's help dialogs open on the main window rather than on this sub-page.
    FForm = BuildOperatorForm(TOperatorFormKind::Settings, column, layout, &FServices.window);
    FForm.btnSaveOperator->setMinimumWidth(160);
    layout->setAlignment(FForm.btnSaveOperator, Qt::AlignLeft);
    outer->addWidget(column);
    outer->addStretch(1);

    connect(FForm.btnSaveOperator, &QPushButton::clicked, this,
            &TOperatorSettingsPage::btnSaveOperatorClick);
}

void TOperatorSettingsPage::Open(const TKKMOperator& opened) {
    FOpened = opened;
    FForm.edOperatorName->setText(QString::fromStdString(opened.name));
    FForm.edOperatorName->setCursorPosition(0);  // a long name shows its beginning
    // The role's ordinal is the drop-down index; a role without an entry leaves no entry chosen,
    // which EditedOperator sees as index -1.
    FForm.cbOperatorRole->setCurrentIndex(static_cast<int>(opened.role));
    FForm.edOperatorCode->setText(QString::number(opened.id));
    FForm.edOperatorPin->setText(QString::fromStdString(opened.access_pin));

    TCallOptions options;
    options.Read([](const TCommandReply& reply) { return CashBoxesFromReply(reply.data); },
                 [this](std::vector<TKKMObject>& boxes) {
                     // The boxes are checked against the opened record's bindings, so the sub-page
                     // first shows the operator's saved cash boxes.
                     FForm.cashBoxes->Fill(boxes, FOpened.bindings);
                     FServices.shell->container->setCurrentIndex(TSubPageShell::SubSettings);
                 });
    FServices.caller.Start(this, FServices.caller.Request("GetKKMList"), std::move(options));
}

TKKMOperator TOperatorSettingsPage::EditedOperator() const {
    TKKMOperator op = OperatorFromForm(FForm);
    bool isNumber = false;
    // A text that does not parse, such as an empty field, gives 0; "17" gives 17.
    const int code = FForm.edOperatorCode->text().toInt(&isNumber);
    op.id = isNumber ? code : 0;
    // The core keeps these for the operator; the form cannot show them, so it must not wipe them.
    op.owner_id = FOpened.owner_id;
    op.email = FOpened.email;
    op.custom_data = FOpened.custom_data;
    // A role this window has no entry for (a newer core's) opens with no entry chosen; unless
    // the user chooses one, the operator keeps it rather than being demoted to role 0.
    if (FForm.cbOperatorRole->currentIndex() < 0) op.role = FOpened.role;
    return op;
}

void TOperatorSettingsPage::btnSaveOperatorClick() {
    TCommandRequest request = FServices.caller.Request("SaveOperator");
    request.body = EditedOperator().AsJSON();
    TCallOptions options;
    options.exclusive = QStringLiteral("SaveOperator");
    // A reply that is not an operator is a failure.
    options.Read([](const TCommandReply& reply) { return TKKMOperator::FromJSON(reply.data); },
                 [](TKKMOperator&) {});
    // The refresh runs after the user closes the message, whatever the button; the closure holds
    // its own copy of the callback and skips it when it is empty.
    options.onSuccess = [this] {
        ShowMessageDialog(
            &FServices.window, TText::translate("TOperatorSettingsPage", "Сохранено"),
            TText::translate("TOperatorSettingsPage", "Настройки успешно сохранены"),
            [refresh = FRefresh](int) {
                if (refresh) refresh();
            },
            TDialogKind::dkOk);
    };
    FServices.caller.Start(this, std::move(request), std::move(options));
}

}  // namespace tellary
