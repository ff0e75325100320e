/*
 * Builds the connection page inside the given widget: a title, a card with scheme, host and port
 * inputs, a masked PIN field and a connect button, and a stretch below them that later sections
 * are inserted above. The constructor fills the inputs from the settings first and only then
 * connects their change signals, so loading never writes back. Each later scheme, host or port
 * edit is saved to the settings at once and re-evaluates whether the button may be pressed.
 * Pressing it, or Enter in a field, sends GetOperatorList with the typed PIN. Only a reply that
 * reads successfully stores the PIN, signs the first operator in and resolves pending local work.
 */
#include "ui/connection_page.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "core/settings.h"
#include "records/kkm_operator.h"
#include "ui/command_call.h"
#include "ui/dialog_layout.h"
#include "ui/field_helpers.h"
#include "ui/local_data.h"
#include "ui/style_book.h"
#include "ui/tr_text.h"

namespace tellary {
namespace {

// "8080" -> 8080; anything that is not a whole number -> nullopt.
std::optional<int> ReadInteger(const QString& text) {
    // toInt fails on an empty string, on any non-digit and on values beyond int, so "" and "80a"
    // give nullopt, while " 8080 " gives 8080 because of the trim.
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

}  // namespace

TConnectionPage::TConnectionPage(QWidget* page, const TPageServices& services)
    : QObject(page), FServices(services) {
    // Kept in FLayout because AddSection inserts into this layout later, relying on the title
    // being item 0 and the card item 1.
    auto* layout = new QVBoxLayout(page);
    FLayout = layout;
    layout->setContentsMargins(32, 28, 32, 24);
    layout->setSpacing(16);

    auto* title = new QLabel(page);
    title->setObjectName(QStringLiteral("lbConnectionTitle"));
    SetText(title, TText::translate("TfmMain", "Подключение"));
    SetStyleName(title, QStringLiteral("PageTitleStyle"));
    layout->addWidget(title);

    auto* card = new QFrame(page);
    card->setObjectName(QStringLiteral("ConnectionCard"));
    SetStyleName(card, QStringLiteral("CardStyle"));
    card->setMaximumWidth(620);
    auto* grid = new QGridLayout(card);
    grid->setContentsMargins(24, 20, 24, 24);
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(6);

    auto* groupRow = new QHBoxLayout;
    groupRow->setSpacing(8);
    auto* group = new QLabel(card);
    SetText(group, TText::translate("TfmMain", "Параметры подключения"));
    SetStyleName(group, QStringLiteral("GroupLabelStyle"));
    groupRow->addWidget(group);
    groupRow->addWidget(MakeHelpButton(
        card, &FServices.window, QStringLiteral("btnHelpConnectionSettings"),
        TText::translate("TfmMain", "Параметры подключения"),
        TText::translate(
            "TfmMain", "Укажите IP - адрес и шлюз сервера, к которому будет подключена система")));
    groupRow->addStretch(1);
    // Row 0 holds the group caption and its help button across all three columns; row 1 is only a
    // 6-pixel gap.
    grid->addLayout(groupRow, 0, 0, 1, 3);
    grid->setRowMinimumHeight(1, 6);

    // Captions sit in row 2 in the same column order as the inputs in row 3: scheme, host, port.
    grid->addWidget(MakeCaption(TText::translate("TfmMain", "Протокол"), card), 2, 0);
    grid->addWidget(MakeCaption(TText::translate("TfmMain", "Адрес сервера"), card), 2, 1);
    grid->addWidget(MakeCaption(TText::translate("TfmMain", "Порт"), card), 2, 2);

    FcbHTTPScheme = new QComboBox(card);
    FcbHTTPScheme->setObjectName(QStringLiteral("cbHTTPScheme"));
    // The saved scheme is matched against these entries by text, so a stored value must be exactly
    // one of these two strings, "://" included.
    FcbHTTPScheme->addItems({QStringLiteral("https://"), QStringLiteral("http://")});
    FcbHTTPScheme->setMinimumWidth(120);
    grid->addWidget(FcbHTTPScheme, 3, 0);

    FedTellaryHost = new QLineEdit(card);
    FedTellaryHost->setObjectName(QStringLiteral("edTellaryHost"));
    // Only a hint: the field is empty unless the settings hold a host, and an empty host keeps the
    // button disabled.
    FedTellaryHost->setPlaceholderText(QStringLiteral("127.0.0.1"));
    AddClearButton(FedTellaryHost, QStringLiteral("btnTellaryHostClear"));
    grid->addWidget(FedTellaryHost, 3, 1);

    FedTellaryPort = new QLineEdit(card);
    FedTellaryPort->setObjectName(QStringLiteral("edTellaryPort"));
    FedTellaryPort->setPlaceholderText(QStringLiteral("8080"));
    FedTellaryPort->setMaxLength(5);
    // Only digits are accepted, at most five and possibly none, so the empty case is still handled
    // by ReadInteger wherever the port is read.
    FedTellaryPort->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[0-9]{0,5}")), FedTellaryPort));
    FedTellaryPort->setInputMethodHints(Qt::ImhDigitsOnly);
    FedTellaryPort->setFixedWidth(116);
    AddClearButton(FedTellaryPort, QStringLiteral("btnTellaryPortClear"));
    grid->addWidget(FedTellaryPort, 3, 2);
    // Column 1 takes all spare width, so the host input grows while the scheme and port inputs
    // keep their widths.
    grid->setColumnStretch(1, 1);
    grid->setRowMinimumHeight(4, 14);

    QHBoxLayout* pinRow = MakeCaptionRow(
        card, QStringLiteral("lbAccessPin"), TText::translate("TfmMain", "ПИН-код"), true,
        MakeHelpButton(card, &FServices.window, QStringLiteral("btnHelpAccessPin"),
                       TText::translate("TfmMain", "ПИН-код"),
                       TText::translate("TfmMain",
                                        "Введите ПИН-код для подтверждения выполнения текущей "
                                        "операции. По умолчанию 1234.")));
    grid->addLayout(pinRow, 5, 0, 1, 3);

    FedAccessPin = new QLineEdit(card);
    FedAccessPin->setObjectName(QStringLiteral("edAccessPin"));
    FedAccessPin->setEchoMode(QLineEdit::Password);
    FedAccessPin->setMaximumWidth(300);
    AddRevealButton(FedAccessPin, QStringLiteral("btnConnectionPinCodeShow"));
    grid->addWidget(FedAccessPin, 6, 0, 1, 2);
    grid->setRowMinimumHeight(7, 14);

    FbtnCheckConnection = new QPushButton(card);
    FbtnCheckConnection->setObjectName(QStringLiteral("btnCheckConnectionToTellary"));
    SetText(FbtnCheckConnection, TText::translate("TfmMain", "Подключиться"));
    SetStyleName(FbtnCheckConnection, QStringLiteral("ButtonstylePrimary"));
    // Starts disabled; loadConnectionFields sets the real state once the saved values are in the
    // fields.
    FbtnCheckConnection->setEnabled(false);
    FbtnCheckConnection->setMinimumWidth(160);
    grid->addWidget(FbtnCheckConnection, 8, 0, 1, 3, Qt::AlignLeft);

    layout->addWidget(card);
    // This stretch lands at index 2, after the title and the card, which is the position
    // AddSection starts inserting at.
    layout->addStretch(1);

    // Pressing Enter in any field is the same as pressing the button while it is enabled.
    for (QLineEdit* field : {FedTellaryHost, FedTellaryPort, FedAccessPin})
        connect(field, &QLineEdit::returnPressed, this, [this] {
            // The same gate as the button's enabled state, so Enter with an empty host, a zero
            // port or an empty PIN does nothing.
            if (FbtnCheckConnection->isEnabled()) btnCheckConnectionToTellaryClick();
        });
    connect(FbtnCheckConnection, &QPushButton::clicked, this,
            &TConnectionPage::btnCheckConnectionToTellaryClick);
    // Called last, after every widget it touches exists and after the button's click connection is
    // made.
    loadConnectionFields();
}

void TConnectionPage::AddSection(QWidget* section) {
    // After the card and the sections before it, above the stretch that keeps them at the top.
    FLayout->insertWidget(2 + FSections++, section);
}

// Shows the settings in the fields, then starts listening: filling the fields is not an edit.
void TConnectionPage::loadConnectionFields() {
    FedTellaryHost->setText(QString::fromStdString(FServices.settings.Host));
    // The port is shown as a number, so a stored 8080 appears as "8080" and the digits-only
    // validator never holds text it would reject.
    FedTellaryPort->setText(QString::number(FServices.settings.Port));
    // findText gives -1 for a saved scheme that is neither entry, which leaves the combo with no
    // selection.
    FcbHTTPScheme->setCurrentIndex(
        FcbHTTPScheme->findText(QString::fromStdString(FServices.settings.HTTPScheme)));
    // Computed once here because the textChanged connections below do not yet exist while the
    // fields are being filled.
    updateConnectButton();

    connect(FcbHTTPScheme, &QComboBox::currentIndexChanged, this,
            &TConnectionPage::cbHTTPSchemeChange);
    connect(FedTellaryHost, &QLineEdit::textChanged, this,
            &TConnectionPage::edTellaryHostChangeTracking);
    connect(FedTellaryPort, &QLineEdit::textChanged, this,
            &TConnectionPage::edTellaryPortChangeTracking);
    connect(FedAccessPin, &QLineEdit::textChanged, this,
            &TConnectionPage::edAccessPinChangeTracking);
}

void TConnectionPage::updateConnectButton() {
    // Enabled only with a non-empty host, a port above zero and a non-empty PIN; a port of "" or
    // "0" both come out as 0 and disable it.
    FbtnCheckConnection->setEnabled(!FedTellaryHost->text().isEmpty() &&
                                    ReadInteger(FedTellaryPort->text()).value_or(0) > 0 &&
                                    !FedAccessPin->text().isEmpty());
}

void TConnectionPage::cbHTTPSchemeChange() {
    // An index of -1 means no selection, and its empty text is not saved as a scheme.
    if (FcbHTTPScheme->currentIndex() >= 0) {
        FServices.settings.HTTPScheme = FcbHTTPScheme->currentText().toStdString();
        FServices.settings.SaveSettings();
    }
    updateConnectButton();
}

void TConnectionPage::edTellaryHostChangeTracking() {
    // The settings get the trimmed host while the field keeps what was typed; FieldsUrl reads the
    // field, not the settings.
    FServices.settings.Host = FedTellaryHost->text().trimmed().toStdString();
    FServices.settings.SaveSettings();
    updateConnectButton();
}

void TConnectionPage::edTellaryPortChangeTracking() {
    // An empty or unreadable port is saved as 8080, so clearing the field stores 8080 while the
    // button turns disabled.
    FServices.settings.Port = ReadInteger(FedTellaryPort->text()).value_or(8080);
    FServices.settings.SaveSettings();
    updateConnectButton();
}

// The PIN stays in the field only; it is stored once a check has accepted it.
void TConnectionPage::edAccessPinChangeTracking() { updateConnectButton(); }

void TConnectionPage::btnCheckConnectionToTellaryClick() {
    // Captured by value into the apply step below, so editing the field while the request runs
    // does not change the PIN that is stored.
    const std::string pin = FedAccessPin->text().trimmed().toStdString();
    TCommandRequest request = FServices.caller.Request("GetOperatorList");
    request.pin = pin;

    TCallOptions options;
    options.exclusive = QStringLiteral("GetOperatorList/check");
    // Read before anything changes, so a reply that does not fit leaves the state as it was.
    options.Read(
        [](const TCommandReply& reply) {
            // Left empty when the reply data is not an array or has no elements; otherwise only
            // element 0 is parsed, with "response_data[0]" handed to FromJSON as its location.
            std::optional<TKKMOperator> first;
            if (reply.data.is_array() && !reply.data.empty())
                first = TKKMOperator::FromJSON(reply.data.front(), "response_data[0]");
            return first;
        },
        [this, pin](std::optional<TKKMOperator>& first) {
            // The PIN first: the page the operator lands on may call the core at once.
            FServices.settings.PinCode = pin;
            // Receives an empty optional when the reply's data held no operator.
            FServices.host.SignIn(first);
            ShowMessageDialog(
                &FServices.window, TText::translate("TfmMain", "Соединение установлено"),
                TText::translate("TfmMain", "Соединение с сервером успешно установлено"), nullptr,
                TDialogKind::dkOk);
            // Receipts and cash operations an earlier run left without an answer.
            FServices.localData.ResolvePending(FServices.host.SignedInOperator(), FServices.caller);
        });
    FServices.caller.Start(this, std::move(request), std::move(options));
}

std::string TConnectionPage::FieldsUrl(const std::string& command) const {
    const QString base = FcbHTTPScheme->currentText() + FedTellaryHost->text() +
                         QStringLiteral(":") + FedTellaryPort->text() + QStringLiteral("/");
    return base.toStdString() + command;
}

}  // namespace tellary
