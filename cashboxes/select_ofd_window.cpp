#include "cashboxes/select_ofd_window.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "cashboxes/cash_box_widgets.h"
#include "cashboxes/get_vendor_id_window.h"
#include "cashboxes/ofd_list.h"
#include "ui/field_helpers.h"
#include "ui/style_book.h"

namespace tellary {

TfmSelectOFD::TfmSelectOFD(QWidget* owner, TSettings& settings)
    : TCommandWindow(owner, settings, TText::translate("TfmSelectOFD", "Создать новую кассу"),
                     QSize(480, 304)) {
    setObjectName(QStringLiteral("fmSelectOFD"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(32, 28, 32, 28);
    layout->setSpacing(8);
    layout->addWidget(TitleLabel(TText::translate("TfmSelectOFD", "Создать новую кассу"), this));
    layout->addSpacing(16);

    QPushButton* help = MakeHelpButton(
        this, this, QStringLiteral("btnHelpPinCode"),
        TText::translate("TfmSelectOFD", "Cервер ОФД"),
        TText::translate(
            "TfmSelectOFD",
            "Выберите оператора фискальных данных (ОФД), с которым будет работать касса"));
    layout->addWidget(
        FieldCaption(TText::translate("TfmSelectOFD", "Cервер ОФД"), false, help, this));
    FcbOfdList = new TOfdList(this);
    layout->addWidget(FcbOfdList);
    layout->addStretch(1);

    FbtnGetVendorID = new QPushButton(this);
    FbtnGetVendorID->setObjectName(QStringLiteral("btnGetVendorID"));
    SetText(FbtnGetVendorID, TText::translate("TfmSelectOFD", "Получить ЗНМ"));
    SetStyleName(FbtnGetVendorID, QStringLiteral("ButtonstylePrimary"));
    FbtnGetVendorID->setEnabled(false);
    FbtnGetVendorID->setMinimumHeight(40);
    layout->addWidget(FbtnGetVendorID);
    SetDefaultButton(FbtnGetVendorID);

    connect(FcbOfdList, &QComboBox::currentIndexChanged, this, &TfmSelectOFD::cbOFDListChange);
    connect(FbtnGetVendorID, &QPushButton::clicked, this, &TfmSelectOFD::btnGetVendorIDClick);
}

void TfmSelectOFD::FormShow() { RefreshOFDList(*caller(), FcbOfdList); }

void TfmSelectOFD::cbOFDListChange() {
    FbtnGetVendorID->setEnabled(FcbOfdList->currentIndex() >= 0);
}

void TfmSelectOFD::btnGetVendorIDClick() {
    auto* window = new TfmGetVendorID(this, settings());
    window->setAttribute(Qt::WA_DeleteOnClose);
    if (FcbOfdList->currentIndex() >= 0)
        window->SetOfd(FcbOfdList->currentText(), FcbOfdList->SelectedUid().toStdString());
    window->open();
}

}  // namespace tellary
