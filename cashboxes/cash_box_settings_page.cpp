/*
 * Builds the settings card of one cash box and saves it. Fill copies a listed record into the
 * fields. Save copies whichever record the owner reports as selected at that moment, overwrites
 * the token and the fields this page edits, and sends the copy with SaveKKM. The token field
 * checks itself as it is typed and disables the save button while the value does not fit in 32
 * bits. A confirmed save is reported through savedAndConfirmed.
 */
#include "cashboxes/cash_box_settings_page.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include "cashboxes/cash_box_entry.h"
#include "cashboxes/cash_box_widgets.h"
#include "records/kkm_object.h"
#include "ui/command_call.h"
#include "ui/dialog_layout.h"
#include "ui/field_helpers.h"
#include "ui/style_book.h"

namespace tellary {

TCashBoxSettingsPage::TCashBoxSettingsPage(QWidget* page, TCommandCaller& caller,
                                           std::function<const TKKMObject*()> selected)
    : QObject(page), FCaller(caller), FSelected(std::move(selected)) {
    auto* outer = new QVBoxLayout(page);
    outer->setContentsMargins(0, 4, 12, 24);
    auto* card = new QFrame(page);
    card->setObjectName(QStringLiteral("CashBoxSettingsCard"));
    SetStyleName(card, QStringLiteral("CardStyle"));
    card->setMaximumWidth(620);
    auto* layout = new QVBoxLayout(card);
    layout->setContentsMargins(24, 20, 24, 24);
    layout->setSpacing(6);

    QPushButton* help = MakeHelpButton(
        card, caller.window(), QStringLiteral("btnHelpKKMToken"),
        TText::translate("TCashBoxSettingsPage", "Токен"),
        TText::translate(
            "TCashBoxSettingsPage",
            "Укажите токен, необходимый для аутентификации кассы в системе. Получите его у вашего "
            "оператора фискальных данных"));
    layout->addWidget(
        FieldCaption(TText::translate("TCashBoxSettingsPage", "Токен"), false, help, card));
    FedKKMToken = DigitsField(QStringLiteral("edKKMToken"), QStringLiteral("0000000"), card);
    layout->addWidget(FedKKMToken);
    layout->addSpacing(8);

    // The shared cash-box fields go below the token; ApplyCashBoxFields later reads them back into
    // the copy.
    FFields = AddCashBoxFields(card, layout);
    // Here every cash box may choose the VPN, whatever its OFD.
    FFields.cbUseSoftwareVPN->setEnabled(true);

    layout->addSpacing(16);
    FbtnSave = new QPushButton(card);
    FbtnSave->setObjectName(QStringLiteral("btnSaveCashBoxSettings"));
    SetText(FbtnSave, TText::translate("TCashBoxSettingsPage", "Сохранить"));
    SetStyleName(FbtnSave, QStringLiteral("ButtonstylePrimary"));
    FbtnSave->setMinimumHeight(40);
    FbtnSave->setMinimumWidth(180);
    layout->addWidget(FbtnSave, 0, Qt::AlignLeft);

    outer->addWidget(card);
    outer->addStretch(1);
    connect(FbtnSave, &QPushButton::clicked, this, &TCashBoxSettingsPage::Save);
    // A token beyond 4294967295 is marked and cannot be saved; an empty one is 0.
    connect(FedKKMToken, &QLineEdit::textChanged, this, [this](const QString& text) {
        // An empty field counts as fitting and saves as 0; 4294967296, for example, fails
        // ReadUInt32 and disables Save.
        const bool fits = text.isEmpty() || ReadUInt32(text).has_value();
        MarkInvalid(FedKKMToken, !fits);
        FbtnSave->setEnabled(fits);
    });
}

void TCashBoxSettingsPage::Fill(const TKKMObject& box) {
    // A token of 0 shows as an empty field, the same value that an empty field saves.
    FedKKMToken->setText(box.ofd_token != 0 ? QString::number(box.ofd_token) : QString());
    // A cash box without a local name shows a default name built from its id.
    FFields.edKKMName->setText(
        box.local_name.empty()
            ? TText::translate("TCashBoxSettingsPage", "Касса %1").arg(box.id).toString()
            : QString::fromStdString(box.local_name));
    FFields.cbUseSoftwareVPN->setChecked(box.use_software_vpn);
    FFields.cbAutoWithdraw->setChecked(box.auto_withdraw_money);
    FFields.cbVatCertIsPrintable->setChecked(box.vat_certificate.is_printable);
    FFields.edVATSeries->setText(QString::fromStdString(box.vat_certificate.series));
    FFields.edVATNumber->setText(QString::fromStdString(box.vat_certificate.number));
    FFields.memAdvertisingText->setPlainText(CashBoxAdvertisingText(box));
}

void TCashBoxSettingsPage::Save() {
    const TKKMObject* selected = FSelected ? FSelected() : nullptr;
    // Without a selected record, nothing is sent and no message appears.
    if (selected == nullptr) return;
    // A copy: the listed record stays as the core last sent it until the list is reloaded.
    TKKMObject copy = *selected;
    const QString token = FedKKMToken->text();
    // The token is checked again here because Save is public and can run without the button, which
    // the validator disables.
    if (!token.isEmpty() && !ReadUInt32(token)) return;
    // Empty text becomes 0.
    copy.ofd_token = ReadUInt32(token).value_or(0);
    ApplyCashBoxFields(FFields, copy);
    // Only the advertising text is this page's: whatever else custom_data holds belongs to
    // others and goes back as it came.
    SetAdvertisingText(copy, FFields.memAdvertisingText->toPlainText());

    TCommandRequest request = FCaller.Request("SaveKKM");
    request.body = copy.AsJSON();
    // The request names every date-time member of the record's JSON, each copied into the
    // request's own list.
    for (std::string_view member : TKKMObject::DateTimeMembers())
        request.dateTimeMembers.emplace_back(member);

    // The QPointer lets the dialog's callback tell whether the page has been deleted before the
    // user confirms.
    QPointer<TCashBoxSettingsPage> self(this);
    QWidget* window = FCaller.window();
    TCallOptions options;
    options.exclusive = QStringLiteral("SaveKKM/settings");
    options.onSuccess = [self, window] {
        ShowMessageDialog(
            window, TText::translate("TCashBoxSettingsPage", "Сохранено"),
            TText::translate("TCashBoxSettingsPage", "Настройки кассы успешно сохранены"),
            // The dialog is the window's and may outlive this page.
            [self](int) {
                if (self) emit self->savedAndConfirmed();
            },
            TDialogKind::dkOk);
    };
    FCaller.Start(this, std::move(request), std::move(options));
}

}  // namespace tellary
