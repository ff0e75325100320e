/*
 * Builds the info sub-page as a column of cards and fills it from one cash box record. Each TCard
 * is a three-column grid of caption, value and copy button. The constructor stores every value
 * label in FValues under its object name, and Open finds labels only through that map. Open writes
 * the record's values at once, then LookUpOfdName asks the core for the OFD name. The FLookup
 * counter, bumped on every Open, drops an answer that arrives after another cash box was shown.
 * The delete button only emits deleteRequested.
 */
#include "cashboxes/cash_box_info_page.h"

#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>

#include "cashboxes/cash_box_info_format.h"
#include "cashboxes/cash_box_widgets.h"
#include "records/kkm_object.h"
#include "ui/command_call.h"
#include "ui/style_book.h"
#include "ui/tr_text.h"

namespace tellary {
namespace {

// Width of the copy-button column: its minimum width, and the spacer width in rows without a
// button.
constexpr int kCopyColumn = 28;

// One card of the page: an optional heading and rows of caption, value and copy button.
class TCard {
public:
    TCard(QWidget* page, QVBoxLayout* layout, const TText& heading) {
        // An empty heading adds no section label, as for the untitled shift card.
        if (!heading.isEmpty()) layout->addWidget(SectionLabel(heading, page));
        FFrame = new QFrame(page);
        SetStyleName(FFrame, QStringLiteral("CardStyle"));
        FGrid = new QGridLayout(FFrame);
        FGrid->setContentsMargins(20, 14, 14, 14);
        FGrid->setHorizontalSpacing(12);
        FGrid->setVerticalSpacing(10);
        // Captions and values share the width four to five; column 2 only gets its fixed minimum.
        FGrid->setColumnStretch(0, 4);
        FGrid->setColumnStretch(1, 5);
        FGrid->setColumnMinimumWidth(2, kCopyColumn);
        layout->addWidget(FFrame);
        layout->addSpacing(10);
    }

    // Adds one row and returns its value label, named `name` for the FValues map. `copyName`, when
    // given, becomes the object name of a copy button bound to this value label.
    QLabel* Row(const TText& caption, const QString& name, const char* copyName = nullptr) {
        auto* label = new QLabel(FFrame);
        SetText(label, caption);
        label->setWordWrap(true);
        SetStyleName(label, QStringLiteral("CaptionStyle"));
        auto* value = new QLabel(FFrame);
        value->setObjectName(name);
        value->setWordWrap(true);
        value->setTextFormat(Qt::PlainText);  // texts from the core must never become markup
        value->setTextInteractionFlags(Qt::TextSelectableByMouse);
        SetStyleName(value, QStringLiteral("ValueStyle"));
        FGrid->addWidget(label, FRow, 0, Qt::AlignTop);
        FGrid->addWidget(value, FRow, 1, Qt::AlignTop);
        if (copyName != nullptr)
            FGrid->addWidget(CopyButton(QString::fromLatin1(copyName), value, FFrame), FRow, 2,
                             Qt::AlignRight | Qt::AlignTop);
        else  // every card keeps the column, so values line up from card to card
            FGrid->addItem(new QSpacerItem(kCopyColumn, 0), FRow, 2);
        ++FRow;
        return value;
    }

private:
    QFrame* FFrame;
    QGridLayout* FGrid;
    int FRow = 0;
};

// Only marked for translation here; Tx translates them where the rows are made. Row i of both sum
// cards gets the suffix i, and Open fills it with element i of the sums.
const char* const kSumNames[4] = {
    QT_TRANSLATE_NOOP("TCashBoxInfoPage", "Покупка"),
    QT_TRANSLATE_NOOP("TCashBoxInfoPage", "Возврат покупки"),
    QT_TRANSLATE_NOOP("TCashBoxInfoPage", "Продажа"),
    QT_TRANSLATE_NOOP("TCashBoxInfoPage", "Возврат продажи"),
};

TText Tx(const char* source) { return TText::translate("TCashBoxInfoPage", source); }

}  // namespace

TCashBoxInfoPage::TCashBoxInfoPage(QWidget* page, TCommandCaller& caller)
    : QObject(page), FCaller(caller) {
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 4, 12, 24);
    layout->setSpacing(6);
    // Keyed by object name, so a second label with the same name would replace the first.
    const auto keep = [this](QLabel* label) { FValues[label->objectName()] = label; };

    TCard shift(page, layout, TText());
    keep(shift.Row(TText::translate("TCashBoxInfoPage", "Статус смены"),
                   QStringLiteral("lbShiftState")));
    keep(shift.Row(TText::translate("TCashBoxInfoPage", "Номер смены"),
                   QStringLiteral("lbShiftNumber")));
    keep(shift.Row(TText::translate("TCashBoxInfoPage", "Наличные"), QStringLiteral("lbCashSum")));
    keep(shift.Row(TText::translate("TCashBoxInfoPage", "Выручка"), QStringLiteral("lbRevenue")));

    TCard sums(page, layout, TText::translate("TCashBoxInfoPage", "Необнуляемая сумма"));
    // Creates lbNonNullableSum0 to lbNonNullableSum3, captioned "Покупка" to "Возврат продажи".
    for (int i = 0; i < 4; ++i)
        keep(sums.Row(Tx(kSumNames[i]), QStringLiteral("lbNonNullableSum%1").arg(i)));
    TCard startSums(page, layout,
                    TText::translate("TCashBoxInfoPage", "Необнуляемая сумма на начало смены"));
    for (int i = 0; i < 4; ++i)
        keep(
            startSums.Row(Tx(kSumNames[i]), QStringLiteral("lbStartShiftNonNullableSum%1").arg(i)));

    TCard box(page, layout, TText::translate("TCashBoxInfoPage", "Данные кассы"));
    keep(box.Row(TText::translate("TCashBoxInfoPage", "ЗНМ"), QStringLiteral("lbKKMVendorID"),
                 "Button2"));
    keep(box.Row(TText::translate("TCashBoxInfoPage", "Год выпуска"), QStringLiteral("lbKKMYear"),
                 "Button3"));
    keep(box.Row(TText::translate("TCashBoxInfoPage", "Оператор ОФД"),
                 QStringLiteral("lbKKMOfdName")));
    keep(box.Row(TText::translate("TCashBoxInfoPage", "Системный идентификатор (ID)"),
                 QStringLiteral("lbKKMOfdId"), "Button5"));
    keep(box.Row(TText::translate("TCashBoxInfoPage", "РНМ"), QStringLiteral("lbKKMRegNumber"),
                 "Button4"));

    TCard pos(page, layout, TText::translate("TCashBoxInfoPage", "Торговая точка"));
    keep(pos.Row(TText::translate("TCashBoxInfoPage", "Наименование"),
                 QStringLiteral("lbPosTitle")));
    keep(pos.Row(TText::translate("TCashBoxInfoPage", "Адрес"), QStringLiteral("lbPosAddress")));

    TCard org(page, layout, TText::translate("TCashBoxInfoPage", "Организация"));
    keep(org.Row(TText::translate("TCashBoxInfoPage", "Наименование"),
                 QStringLiteral("lbOrgTitle")));
    keep(org.Row(TText::translate("TCashBoxInfoPage", "ИИН/БИН"), QStringLiteral("lbOrgInn")));
    keep(org.Row(TText::translate("TCashBoxInfoPage", "Адрес"), QStringLiteral("lbOrgAddress")));

    layout->addSpacing(8);
    auto* remove = new QPushButton(page);
    remove->setObjectName(QStringLiteral("btnDeleteCashBox"));
    SetText(remove, TText::translate("TCashBoxInfoPage", "Удалить кассу"));
    SetStyleName(remove, QStringLiteral("ButtonstyleDestructive"));
    remove->setMinimumHeight(38);
    remove->setMinimumWidth(180);
    layout->addWidget(remove, 0, Qt::AlignLeft);
    layout->addStretch(1);
    // The page deletes nothing itself; its owner listens to deleteRequested.
    connect(remove, &QPushButton::clicked, this, &TCashBoxInfoPage::deleteRequested);
}

QLabel* TCashBoxInfoPage::value(const QString& name) const {
    const auto found = FValues.find(name);
    // Null for an unknown name; setValue relies on this and skips such names.
    return found == FValues.end() ? nullptr : found->second;
}

void TCashBoxInfoPage::setValue(const char* name, const TText& text) {
    if (QLabel* label = value(QString::fromLatin1(name))) SetText(label, text);
}

bool TCashBoxInfoPage::Open(const TKKMObject& box) {
    // Bumped first, so an OFD answer still on its way for the previous cash box no longer matches.
    ++FLookup;
    // Reset before filling. Of these, lbKKMOfdName keeps "Нет данных" until an OFD answer arrives,
    // and keeps it when there is no registration data.
    for (const char* name :
         {"lbShiftNumber", "lbCashSum", "lbRevenue", "lbKKMOfdName", "lbShiftState"})
        setValue(name, NoDataText());
    setValue("lbShiftState", ShiftStatusText(box));
    setValue("lbShiftNumber", QString::number(box.get_fr_shift_number()));
    setValue("lbCashSum", TengeText(box.get_cash_sum()));
    setValue("lbRevenue", TengeText(box.get_revenue()));
    const TSimpleNonNullableSum sums = box.get_non_nullable_sums();
    const TSimpleNonNullableSum startSums = box.get_start_shift_non_nullable_sums();
    for (int i = 0; i < 4; ++i) {
        // value() is used unchecked here because the constructor created all eight sum labels
        // under exactly these names.
        value(QStringLiteral("lbNonNullableSum%1").arg(i))->setText(AmountText(sums[i]));
        value(QStringLiteral("lbStartShiftNonNullableSum%1").arg(i))
            ->setText(AmountText(startSums[i]));
    }

    // Without registration data, the point-of-sale and organisation rows are cleared and the
    // number shows "Нет данных". The factory number, year and OFD id rows are not touched, and
    // false tells the caller there is no info to show.
    if (!box.reg_info) {
        for (const char* name :
             {"lbPosTitle", "lbPosAddress", "lbOrgTitle", "lbOrgInn", "lbOrgAddress"})
            setValue(name, QString());
        setValue("lbKKMRegNumber", NoDataText());
        return false;
    }

    const TRegInfo& reg = *box.reg_info;
    setValue("lbKKMVendorID", QString::fromStdString(box.get_vendor_id()));
    // Without a factory number there is no year; an earlier cash box's year must not stay.
    setValue("lbKKMYear", ManufactureYearText(box.manufacture_date()));
    // Runs after FLookup was bumped above, so the lookup carries this Open's number.
    LookUpOfdName(box.ofd_uid);
    setValue("lbKKMOfdId", QString::number(box.ofd_id));
    setValue("lbKKMRegNumber", QString::fromStdString(reg.kkm.fns_kkm_id));
    setValue("lbPosTitle", QString::fromStdString(reg.pos.title));
    setValue("lbPosAddress", QString::fromStdString(reg.pos.address));
    setValue("lbOrgTitle", QString::fromStdString(reg.org.title));
    setValue("lbOrgInn", QString::fromStdString(reg.org.inn));
    setValue("lbOrgAddress", QString::fromStdString(reg.org.address));
    return true;
}

void TCashBoxInfoPage::LookUpOfdName(const std::string& ofdUid) {
    TCommandRequest request = FCaller.Request("GetOFDList");
    request.params.emplace_back("uid", ofdUid);
    QLabel* target = value(QStringLiteral("lbKKMOfdName"));
    // Captured so the reply can be matched with the Open that asked for it.
    const int lookup = FLookup;
    TCallOptions options;
    // The first function turns the reply into the OFD name; the second puts it on the label.
    options.Read(
        [](const TCommandReply& reply) -> std::optional<std::string> {
            // An empty list names no OFD: the field keeps "Нет данных".
            if (!reply.data.is_array() || reply.data.empty()) return std::nullopt;
            std::string name;
            // Only the first element's "name" is read; "response_data[0]" is the path handed to
            // json::Get for that member.
            json::Get(reply.data.front(), "name", name, "response_data[0]");
            return name;
        },
        [this, target, lookup](std::optional<std::string>& name) {
            // The !name check covers an empty or non-array reply, leaving the label as it was.
            if (FLookup != lookup || !name) return;  // another cash box was opened meanwhile
            SetText(target, QString::fromStdString(*name));
        });
    FCaller.Start(target, std::move(request), std::move(options));
}

}  // namespace tellary
