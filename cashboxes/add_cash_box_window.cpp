/*
 * A dialog for entering a cash box already registered at its OFD. It takes the OFD, the ID and
 * token fields and the shared cash box fields, and sends them to the core as one SaveKKM call. The
 * OFD list is filled each time the window is shown. Every edit re-checks whether the save button
 * may be pressed. A successful save accepts the dialog, which lets whoever opened it refresh its
 * list.
 */
#include "cashboxes/add_cash_box_window.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>
#include <exception>

#include "cashboxes/cash_box_widgets.h"
#include "cashboxes/ofd_list.h"
#include "records/kkm_object.h"
#include "ui/command_call.h"
#include "ui/dialog_layout.h"
#include "ui/field_helpers.h"
#include "ui/style_book.h"

namespace tellary {

TfmAddCashBox::TfmAddCashBox(QWidget* owner, TSettings& settings)
    : TCommandWindow(owner, settings,
                     TText::translate("TfmAddCashBox", "Добавить существующую кассу"),
                     QSize(480, 480)) {
    setObjectName(QStringLiteral("fmAddCashBox"));
    // The layout goes on the scrolling content, not on the dialog, so a short screen scrolls the
    // fields instead of clipping them.
    QWidget* content = MakeScrollingContent(this, QStringLiteral("VertScrollBox"),
                                            QStringLiteral("AddCashBoxContent"));

    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(32, 28, 28, 28);
    layout->setSpacing(6);
    layout->addWidget(
        TitleLabel(TText::translate("TfmAddCashBox", "Добавить существующую кассу"), content));
    layout->addSpacing(14);

    const TText tokenHelp = TText::translate(
        "TfmAddCashBox",
        "Укажите токен, необходимый для аутентификации кассы в системе. Получите его у вашего "
        "оператора фискальных данных");
    layout->addWidget(FieldCaption(
        TText::translate("TfmAddCashBox", "Cервер ОФД"), true,
        MakeHelpButton(
            content, this, QStringLiteral("Button1"),
            TText::translate("TfmAddCashBox", "Cервер ОФД"),
            TText::translate(
                "TfmAddCashBox",
                "Выберите оператора фискальных данных (ОФД), с которым будет работать касса")),
        content));
    FcbOfdList = new TOfdList(content);
    layout->addWidget(FcbOfdList);
    layout->addSpacing(8);

    layout->addWidget(FieldCaption(
        TText::translate("TfmAddCashBox", "Системный идентификатор (ID)"), true,
        MakeHelpButton(
            content, this, QStringLiteral("Button2"),
            TText::translate("TfmAddCashBox", "Системный идентификатор (ID)"),
            TText::translate("TfmAddCashBox",
                             "Введите уникальный системный идентификатор кассы. Этот идентификатор "
                             "используется для связи с ОФД ")),
        content));
    // The ID and the token are read as unsigned 32-bit numbers in UpdateSaveButton and
    // PrepareRecord.
    FedKKMId = DigitsField(QStringLiteral("edKKMId"), QStringLiteral("0000"), content);
    layout->addWidget(FedKKMId);
    layout->addSpacing(8);

    layout->addWidget(
        FieldCaption(TText::translate("TfmAddCashBox", "Токен"), true,
                     MakeHelpButton(content, this, QStringLiteral("Button3"),
                                    TText::translate("TfmAddCashBox", "Токен"), tokenHelp),
                     content));
    // The token's placeholder is longer than the ID's, but both must fit in 32 bits.
    FedKKMToken = DigitsField(QStringLiteral("edKKMToken"), QStringLiteral("0000000"), content);
    layout->addWidget(FedKKMToken);
    layout->addSpacing(8);

    FFields = AddCashBoxFields(content, layout);
    // Software VPN starts disabled because no OFD is chosen yet; cbOfdListChange enables it only
    // for the software-VPN OFD.
    FFields.cbUseSoftwareVPN->setEnabled(false);

    layout->addSpacing(18);
    FbtnSaveKKM = new QPushButton(content);
    FbtnSaveKKM->setObjectName(QStringLiteral("btnSaveKKM"));
    SetText(FbtnSaveKKM, TText::translate("TfmAddCashBox", "Добавить кассу"));
    SetStyleName(FbtnSaveKKM, QStringLiteral("ButtonstylePrimary"));
    // The button stays off until UpdateSaveButton finds an OFD chosen and both numbers readable.
    FbtnSaveKKM->setEnabled(false);
    FbtnSaveKKM->setMinimumHeight(40);
    layout->addWidget(FbtnSaveKKM);
    SetDefaultButton(FbtnSaveKKM);

    connect(FcbOfdList, &QComboBox::currentIndexChanged, this, &TfmAddCashBox::cbOfdListChange);
    connect(FedKKMId, &QLineEdit::textChanged, this, &TfmAddCashBox::UpdateSaveButton);
    connect(FedKKMToken, &QLineEdit::textChanged, this, &TfmAddCashBox::UpdateSaveButton);
    connect(FbtnSaveKKM, &QPushButton::clicked, this, &TfmAddCashBox::btnSaveKKMClick);
}

// The OFD list is loaded through the window's command caller each time the dialog is shown, not
// once in the constructor.
void TfmAddCashBox::FormShow() { RefreshOFDList(*caller(), FcbOfdList); }

void TfmAddCashBox::cbOfdListChange() {
    const bool vpn = FcbOfdList->currentIndex() >= 0 &&
                     FcbOfdList->SelectedUid() == QLatin1String(kSoftwareVpnOfdUid);
    FFields.cbUseSoftwareVPN->setEnabled(vpn);
    // The box is unchecked on every OFD change, so a VPN choice made for one OFD never carries
    // over to another.
    FFields.cbUseSoftwareVPN->setChecked(false);
    UpdateSaveButton();
}

void TfmAddCashBox::UpdateSaveButton() {
    // A number beyond 4294967295 is marked and refused, never sent as 0.
    bool numbers = true;
    for (QLineEdit* field : {FedKKMId, FedKKMToken}) {
        const bool fits = ReadUInt32(field->text()).has_value();
        // An empty field is not marked, so a fresh form shows no red; only typed text that fails
        // to read is marked, such as 4294967296 or "12a".
        MarkInvalid(field, !field->text().isEmpty() && !fits);
        // Both fields are checked, and marked, even after the first one fails.
        numbers = numbers && fits;
    }
    FbtnSaveKKM->setEnabled(FcbOfdList->currentIndex() >= 0 && numbers);
}

json::Json TfmAddCashBox::PrepareRecord() const {
    TKKMObject record;
    record.ofd_uid = FcbOfdList->SelectedUid().toStdString();
    // The save button is enabled only when both fields read, so a click sends the typed values;
    // the 0 fallback comes into play only when PrepareRecord is called directly.
    record.ofd_id = ReadUInt32(FedKKMId->text()).value_or(0);
    record.ofd_token = ReadUInt32(FedKKMToken->text()).value_or(0);
    ApplyCashBoxFields(FFields, record);
    const QString advertising = FFields.memAdvertisingText->toPlainText();
    // An empty advertising box leaves the record's advertising text as ApplyCashBoxFields set it.
    if (!advertising.isEmpty()) SetAdvertisingText(record, advertising);
    return record.AsJSONObject();
}

void TfmAddCashBox::btnSaveKKMClick() {
    TCommandRequest request = caller()->Request("SaveKKM");
    try {
        request.body = json::Write(PrepareRecord());
    } catch (const std::exception& error) {
        // If preparing the record throws, the call is never started, and the window stays open
        // with what was typed.
        ShowMessageDialog(
            this, TText::translate("TfmAddCashBox", "Ошибка"),
            TText::translate("TfmAddCashBox", "Произошла ошибка при подготовке данных ККМ: %s"),
            nullptr, TDialogKind::dkOk, {QString::fromStdString(error.what())});
        return;
    }
    // The record's date-time members are named on the request beside its body.
    for (std::string_view member : TKKMObject::DateTimeMembers())
        request.dateTimeMembers.emplace_back(member);

    TCallOptions options;
    // A click on the overlay hides it early; a second press must not add the cash box twice.
    options.exclusive = QStringLiteral("SaveKKM/add");
    // accept() closes the dialog with Accepted only after the core's success; TCashBoxArea
    // refreshes its list on that result.
    options.onSuccess = [this] { accept(); };
    caller()->Start(this, std::move(request), std::move(options));
}

}  // namespace tellary
