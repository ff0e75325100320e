/*
 * Builds the shared widgets for a cash box's local settings and moves their values into a record.
 * AddCashBoxFields creates the name field, three options, the VAT series and number in a
 * two-column grid and the advertising memo. It adds them to the caller's layout in that order and
 * returns the pointers. ApplyCashBoxFields later reads the same widgets into the record, while the
 * advertising text goes into custom_data through SetAdvertisingText. ReadUInt32 checks numeric
 * fields.
 */
#include "cashboxes/cash_box_fields.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>
#include <limits>

#include "cashboxes/cash_box_widgets.h"
#include "core/ascii_case.h"

namespace tellary {
namespace {

// The check box gets `parent`, so Qt deletes it with the page, and an object name it can be found
// by.
QCheckBox* Option(const QString& name, const TText& text, QWidget* parent) {
    auto* box = new QCheckBox(parent);
    box->setObjectName(name);
    SetText(box, text);
    return box;
}

}  // namespace

TCashBoxFields AddCashBoxFields(QWidget* parent, QVBoxLayout* layout) {
    TCashBoxFields f;
    layout->addWidget(
        FieldCaption(TText::translate("TCashBoxFields", "Наименование (необязательно)"), false,
                     nullptr, parent));
    f.edKKMName =
        TextField(QStringLiteral("edKKMName"),
                  TText::translate("TCashBoxFields", "Придумайте наименование кассы"), parent);
    layout->addWidget(f.edKKMName);

    layout->addSpacing(14);
    layout->addWidget(SectionLabel(TText::translate("TCashBoxFields", "Прочее"), parent));
    f.cbUseSoftwareVPN =
        Option(QStringLiteral("cbUseSoftwareVPN"),
               TText::translate("TCashBoxFields", "Использовать программный VPN"), parent);
    f.cbAutoWithdraw = Option(QStringLiteral("cbAutoWithdraw"),
                              TText::translate("TCashBoxFields", "Автоматическое изъятие"), parent);
    f.cbVatCertIsPrintable = Option(QStringLiteral("cbVatCertIsPrintable"),
                                    TText::translate("TCashBoxFields", "Сведение об НДС"), parent);
    layout->addWidget(f.cbUseSoftwareVPN);
    layout->addWidget(f.cbAutoWithdraw);
    layout->addWidget(f.cbVatCertIsPrintable);

    layout->addSpacing(14);
    layout->addWidget(SectionLabel(TText::translate("TCashBoxFields", "Настройка НДС"), parent));
    // The grid has no parent yet; addLayout below hands it to `layout`.
    auto* vat = new QGridLayout;
    vat->setHorizontalSpacing(12);
    vat->setVerticalSpacing(6);
    vat->addWidget(
        FieldCaption(TText::translate("TCashBoxFields", "Серия НДС"), false, nullptr, parent), 0,
        0);
    vat->addWidget(
        FieldCaption(TText::translate("TCashBoxFields", "Номер НДС"), false, nullptr, parent), 0,
        1);
    f.edVATSeries = TextField(QStringLiteral("edVATSeries"), QStringLiteral("62001"), parent);
    f.edVATNumber = TextField(QStringLiteral("edVATNumber"), QStringLiteral("0000001"), parent);
    vat->addWidget(f.edVATSeries, 1, 0);
    vat->addWidget(f.edVATNumber, 1, 1);
    // Equal stretch keeps the series and number fields the same width.
    vat->setColumnStretch(0, 1);
    vat->setColumnStretch(1, 1);
    layout->addLayout(vat);

    layout->addSpacing(14);
    layout->addWidget(
        SectionLabel(TText::translate("TCashBoxFields", "Настройки рекламы"), parent));
    layout->addWidget(
        FieldCaption(TText::translate("TCashBoxFields", "Рекламный текст (необязательно)"), false,
                     nullptr, parent));
    f.memAdvertisingText = new QPlainTextEdit(parent);
    f.memAdvertisingText->setObjectName(QStringLiteral("memAdvertisingText"));
    // The editor shows its prompt exactly while it is empty.
    SetPlaceholderText(f.memAdvertisingText,
                       TText::translate("TCashBoxFields", "Рекламный текст отображаемый на чеках"));
    f.memAdvertisingText->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // Tab moves focus to the next widget instead of typing a tab into the memo.
    f.memAdvertisingText->setTabChangesFocus(true);
    layout->addWidget(f.memAdvertisingText);
    return f;
}

// "4294967295" gives 4294967295. "4294967296" converts but is above the limit and gives none. Text
// whose first character is not a digit, such as a sign or a blank, gives none even when the
// conversion accepts it.
std::optional<std::uint32_t> ReadUInt32(const QString& text) {
    bool ok = false;
    const qulonglong value = text.toULongLong(&ok, 10);
    if (!ok || text.isEmpty() || !text.front().isDigit() ||
        value > std::numeric_limits<std::uint32_t>::max())
        return std::nullopt;
    return static_cast<std::uint32_t>(value);
}

// Copies the texts exactly as typed, without trimming; the VAT series and number stay unchecked
// strings.
void ApplyCashBoxFields(const TCashBoxFields& fields, TKKMObject& record) {
    record.local_name = fields.edKKMName->text().toStdString();
    record.use_software_vpn = fields.cbUseSoftwareVPN->isChecked();
    record.auto_withdraw_money = fields.cbAutoWithdraw->isChecked();
    record.vat_certificate.is_printable = fields.cbVatCertIsPrintable->isChecked();
    record.vat_certificate.series = fields.edVATSeries->text().toStdString();
    record.vat_certificate.number = fields.edVATNumber->text().toStdString();
}

void SetAdvertisingText(TKKMObject& record, const QString& text) {
    static constexpr std::string_view kMember = "AdvertisingText";
    // A missing custom_data, or one that is not an object, is replaced by an empty object, so any
    // non-object value is lost.
    if (!record.custom_data || !record.custom_data->is_object())
        record.custom_data = json::Json::object();
    json::Json& data = *record.custom_data;
    const std::string value = text.toStdString();
    if (data.contains(kMember)) {
        data[std::string(kMember)] = value;  // keeps its place among the members
        return;
    }
    // Members are read ignoring case: a differently spelled one would shadow or be shadowed.
    for (auto it = data.begin(); it != data.end();) {
        if (EqualsIgnoringCase(it.key(), kMember))
            it = data.erase(it);
        else
            ++it;
    }
    data[std::string(kMember)] = value;
}

}  // namespace tellary
