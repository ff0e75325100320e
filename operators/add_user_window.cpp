#include "operators/add_user_window.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "cashboxes/cash_box_entry.h"
#include "operators/cash_box_check_list.h"
#include "ui/command_call.h"
#include "ui/field_helpers.h"
#include "ui/style_book.h"
#include "ui/tr_text.h"
#include "ui/wait_layout.h"

namespace tellary {

TfmAddUser::TfmAddUser(TSettings& settings, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("fmAddUser"));
    SetWindowTitle(this, TText::translate("TfmAddUser", "Добавить оператора ККМ"));
    setFixedSize(480, 600);

    QWidget* content = MakeScrollingContent(this, QStringLiteral("VertScrollBox"),
                                            QStringLiteral("AddUserContent"));
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(56, 48, 56, 56);
    layout->setSpacing(6);

    auto* title = new QLabel(content);
    title->setObjectName(QStringLiteral("lbAddUserTitle"));
    SetText(title, TText::translate("TfmAddUser", "Добавить оператора ККМ"));
    title->setWordWrap(true);
    SetStyleName(title, QStringLiteral("DialogTitleStyle"));
    layout->addWidget(title);

    FForm = BuildOperatorForm(TOperatorFormKind::Add, content, layout, this);
    layout->addStretch(1);

    // After the contents, so that it starts above them.
    FWaitLayout = new TWaitLayout(this);
    FCaller = new TCommandCaller(this, FWaitLayout, settings);

    connect(FForm.edOperatorName, &QLineEdit::textChanged, this, &TfmAddUser::UpdateSaveButton);
    connect(FForm.edOperatorPin, &QLineEdit::textChanged, this, &TfmAddUser::UpdateSaveButton);
    connect(FForm.cbOperatorRole, &QComboBox::currentIndexChanged, this,
            &TfmAddUser::UpdateSaveButton);
    connect(FForm.btnSaveOperator, &QPushButton::clicked, this, &TfmAddUser::btnSaveOperatorClick);
    UpdateSaveButton();
}

// The empty role entry counts as a choice: the core, not the window, decides what it allows.
void TfmAddUser::UpdateSaveButton() {
    FForm.btnSaveOperator->setEnabled(!FForm.edOperatorName->text().isEmpty() &&
                                      FForm.cbOperatorRole->currentIndex() >= 0 &&
                                      !FForm.edOperatorPin->text().isEmpty());
}

void TfmAddUser::done(int result) {
    KeepWhileCallsRun(this, FCaller);
    QDialog::done(result);
}

void TfmAddUser::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (FLoadStarted) return;  // once per opening: the window lives for one opening
    FLoadStarted = true;
    // In a dialog every push button is an auto-default one, so Enter would press the help
    // button that had the focus last and open its help: Enter saves, and only that.
    for (QPushButton* button : findChildren<QPushButton*>()) button->setAutoDefault(false);
    FForm.btnSaveOperator->setDefault(true);
    LoadCashBoxes();
}

void TfmAddUser::LoadCashBoxes() {
    TCallOptions options;
    options.Read([](const TCommandReply& reply) { return CashBoxesFromReply(reply.data); },
                 [this](std::vector<TKKMObject>& boxes) { FForm.cashBoxes->Fill(boxes); });
    FCaller->Start(this, FCaller->Request("GetKKMList"), std::move(options));
}

TKKMOperator TfmAddUser::NewOperator() const {
    TKKMOperator op = OperatorFromForm(FForm);
    op.id = 0;
    op.owner_id = 0;
    op.email.clear();
    op.custom_data.reset();
    return op;
}

void TfmAddUser::btnSaveOperatorClick() {
    if (!FForm.btnSaveOperator->isEnabled()) return;
    TCommandRequest request = FCaller->Request("SaveOperator");
    request.body = NewOperator().AsJSON();
    TCallOptions options;
    // A second press after the overlay was dismissed must not create a second operator.
    options.exclusive = QStringLiteral("SaveOperator");
    // A reply that is not an operator is a failure.
    options.Read([](const TCommandReply& reply) { return TKKMOperator::FromJSON(reply.data); },
                 [](TKKMOperator&) {});
    options.onSuccess = [this] { accept(); };
    FCaller->Start(this, std::move(request), std::move(options));
}

}  // namespace tellary
