#pragma once
// The local settings of a cash box as both the add-existing window and the settings sub-page
// edit them: name, the three options, the VAT certificate and the advertising text, and how
// their texts go into a cash box record.

#include <QString>
#include <cstdint>
#include <optional>

#include "records/kkm_object.h"

class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class QVBoxLayout;
class QWidget;

namespace tellary {

struct TCashBoxFields {
    QLineEdit* edKKMName = nullptr;
    QCheckBox* cbUseSoftwareVPN = nullptr;
    QCheckBox* cbAutoWithdraw = nullptr;
    QCheckBox* cbVatCertIsPrintable = nullptr;
    QLineEdit* edVATSeries = nullptr;
    QLineEdit* edVATNumber = nullptr;
    QPlainTextEdit* memAdvertisingText = nullptr;
};

// Adds the fields, from the name down to the advertising memo, to `layout` of `parent`.
TCashBoxFields AddCashBoxFields(QWidget* parent, QVBoxLayout* layout);

// The text of an OFD id or token field as the record's unsigned 32-bit number (0 to
// 4294967295); none when it is empty or does not fit, which the window marks and refuses.
std::optional<std::uint32_t> ReadUInt32(const QString& text);

// Name, options and VAT certificate from the fields into `record`; custom_data is left alone.
void ApplyCashBoxFields(const TCashBoxFields& fields, TKKMObject& record);

// Sets or replaces the "AdvertisingText" member of `record.custom_data`, keeping every other
// member (and creating the object when the record has none).
void SetAdvertisingText(TKKMObject& record, const QString& text);

}  // namespace tellary
