/*
 * Shows the factory number (ЗНМ) and the manufacture year that the core issues for one OFD, each
 * with a copy button. The owner calls SetOfd before open(). The first show then calls GetVendorId
 * through FormShow, and "Получить другой ЗНМ" calls it again. GetVendorId sends the uid as the
 * ofd_uid parameter. It reads vendor_id and manufacture_date from response_data in the first
 * callback of TCallOptions::Read and writes the two labels in the second.
 */
#include "cashboxes/get_vendor_id_window.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include "cashboxes/cash_box_info_format.h"
#include "cashboxes/cash_box_widgets.h"
#include "records/json_fields.h"
#include "ui/command_call.h"
#include "ui/style_book.h"

namespace tellary {
namespace {

// Word wrap lets a long OFD name take more lines instead of widening the fixed-size window; mouse
// selection lets the user copy a value by hand as well.
QLabel* Value(const QString& name, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);  // the OFD's name and the number come from the core
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    label->setWordWrap(true);
    SetStyleName(label, QStringLiteral("ValueStyle"));
    return label;
}

}  // namespace

TfmGetVendorID::TfmGetVendorID(QWidget* owner, TSettings& settings)
    : TCommandWindow(owner, settings, TText::translate("TfmGetVendorID", "Данные кассы"),
                     QSize(480, 452)) {
    setObjectName(QStringLiteral("fmGetVendorID"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(32, 28, 32, 28);
    layout->setSpacing(8);
    layout->addWidget(TitleLabel(TText::translate("TfmGetVendorID", "Создать новую кассу"), this));
    layout->addSpacing(12);

    auto* info = new QFrame(this);
    info->setObjectName(QStringLiteral("InfoBox"));
    SetStyleName(info, QStringLiteral("InfoBoxStyle"));
    auto* infoRow = new QHBoxLayout(info);
    infoRow->setContentsMargins(14, 12, 14, 12);
    infoRow->setSpacing(10);
    auto* icon = new QLabel(info);
    icon->setPixmap(CashBoxIcon(QStringLiteral("info")).pixmap(22, 22));
    infoRow->addWidget(icon, 0, Qt::AlignTop);
    auto* infoText = new QVBoxLayout;
    infoText->setSpacing(6);
    auto* infoLabel = new QLabel(info);
    SetText(infoLabel, TText::translate("TfmGetVendorID",
                                        "Для работы кассы необходимо зарегистрировать её в ОФД"));
    infoLabel->setWordWrap(true);
    infoText->addWidget(infoLabel);
    // The button leads nowhere yet: the registration guide has no address to open.
    auto* more = new QPushButton(info);
    more->setObjectName(QStringLiteral("btnMoreInfo"));
    SetText(more, TText::translate("TfmGetVendorID", "Подробнее"));
    SetStyleName(more, QStringLiteral("BreadcrumbButtonStyle"));
    infoText->addWidget(more, 0, Qt::AlignLeft);
    infoRow->addLayout(infoText, 1);
    layout->addWidget(info);
    layout->addSpacing(12);

    // Three columns: caption, value and copy button. The OFD name has no copy button, so it spans
    // columns 1 and 2. Column 1 takes all spare width, and column 0 keeps at least 120 px so the
    // captions line up.
    auto* rows = new QGridLayout;
    rows->setHorizontalSpacing(12);
    rows->setVerticalSpacing(14);
    const auto caption = [this](const TText& text) {
        auto* label = new QLabel(this);
        SetText(label, text);
        SetStyleName(label, QStringLiteral("CaptionStyle"));
        return label;
    };
    FlbOfdName = Value(QStringLiteral("lbOfdName"), this);
    FlbVendorID = Value(QStringLiteral("lbVendorID"), this);
    FlbYear = Value(QStringLiteral("lbYear"), this);
    rows->addWidget(caption(TText::translate("TfmGetVendorID", "Оператор ОФД")), 0, 0);
    rows->addWidget(FlbOfdName, 0, 1, 1, 2);
    rows->addWidget(caption(TText::translate("TfmGetVendorID", "ЗНМ")), 1, 0);
    rows->addWidget(FlbVendorID, 1, 1);
    // The button reads FlbVendorID when clicked, so after another request it copies the new number
    // rather than the first one.
    rows->addWidget(CopyButton(QStringLiteral("btnCopyVendorID"), FlbVendorID, this), 1, 2);
    rows->addWidget(caption(TText::translate("TfmGetVendorID", "Год выпуска")), 2, 0);
    rows->addWidget(FlbYear, 2, 1);
    rows->addWidget(CopyButton(QStringLiteral("btnCopyYear"), FlbYear, this), 2, 2);
    rows->setColumnStretch(1, 1);
    rows->setColumnMinimumWidth(0, 120);
    layout->addLayout(rows);
    layout->addStretch(1);

    auto* again = new QPushButton(this);
    again->setObjectName(QStringLiteral("btnGetVendorID"));
    SetText(again, TText::translate("TfmGetVendorID", "Получить другой ЗНМ"));
    SetStyleName(again, QStringLiteral("ButtonstylePrimary"));
    again->setMinimumHeight(40);
    layout->addWidget(again);
    // Enter presses this button; "Подробнее" and the copy buttons lose auto-default on the first
    // show.
    SetDefaultButton(again);
    connect(again, &QPushButton::clicked, this, &TfmGetVendorID::GetVendorId);
}

void TfmGetVendorID::SetOfd(const QString& name, std::string uid) {
    FlbOfdName->setText(name);
    // The uid is moved into the public ofd_uid member, which GetVendorId reads on every request.
    ofd_uid = std::move(uid);
}

void TfmGetVendorID::GetVendorId() {
    // With no uid (SetOfd never called, or called with an empty uid) nothing is sent and the value
    // labels stay empty; TfmSelectOFD calls SetOfd only while an entry is chosen.
    if (ofd_uid.empty()) return;
    TCommandRequest request = caller()->Request("GetVendorId");
    request.params.emplace_back("ofd_uid", ofd_uid);
    // A local type that carries the parsed values from the reading callback to the callback that
    // fills the labels.
    struct TVendor {
        std::string id;
        DateTime made;
    };
    TCallOptions options;
    options.Read(
        [](const TCommandReply& reply) {
            const json::Reader data = json::Reader::Of(reply.data, "response_data");
            TVendor vendor;
            data.get("vendor_id", vendor.id);
            // A missing or null manufacture_date leaves vendor.made default-constructed, and
            // ManufactureYearText formats that value; any other value is converted, with the
            // member's path from pathOf passed along.
            if (const json::Json* member = data.find("manufacture_date");
                member != nullptr && !member->is_null())
                vendor.made = jsonio::DateTimeFromJson(*member, data.pathOf("manufacture_date"));
            return vendor;
        },
        [this](TVendor& vendor) {
            FlbVendorID->setText(QString::fromStdString(vendor.id));
            SetText(FlbYear, ManufactureYearText(vendor.made));
        });
    caller()->Start(this, std::move(request), std::move(options));
}

}  // namespace tellary
