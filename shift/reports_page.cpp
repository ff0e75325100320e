/*
 * Builds the reports page and sends a report order when the user asks for one. A fixed table of
 * report types drives both the radio buttons made in build and the caption looked up on click.
 * Each button's id in the group is its report type's enum value, so the checked id casts straight
 * back to the type. The build button is enabled only while a cash box is selected and a type is
 * checked, and this is re-evaluated on each change of either. The click checks both again and
 * hands the order to TakeReport.
 */
#include "shift/reports_page.h"

#include <QButtonGroup>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "cashboxes/cash_box_picker.h"
#include "shift/page_parts.h"
#include "ui/field_helpers.h"
#include "ui/style_book.h"
#include "ui/tr_text.h"
#include "viewer/report_call.h"

namespace tellary {
namespace {

// The report types as the page offers them; the viewer of a report is captioned the same way.
const struct {
    // Object name given to the radio button.
    const char* name;
    // Only marked for translation here; it is translated where used, under the same TReportsPage
    // context.
    const char* text;
    TReportTypeEnum type;
} kReportTypes[] = {
    {"rbReportTypeOperators", QT_TRANSLATE_NOOP("TReportsPage", "Отчет по кассирам"),
     TReportTypeEnum::REPORT_OPERATORS},
    {"rbReportTypeSections", QT_TRANSLATE_NOOP("TReportsPage", "Отчет по секциям"),
     TReportTypeEnum::REPORT_SECTIONS},
    {"rbReportTypeX", QT_TRANSLATE_NOOP("TReportsPage", "X-отчет (промежуточный отчет)"),
     TReportTypeEnum::REPORT_X},
    {"rbReportTypeZ", QT_TRANSLATE_NOOP("TReportsPage", "Z-отчет (закрытие смены)"),
     TReportTypeEnum::REPORT_Z},
};

}  // namespace

// The page widget owns this object, and the form is built once, here.
TReportsPage::TReportsPage(QWidget* page, const TPageServices& services)
    : QObject(page), FServices(services) {
    build(page);
}

void TReportsPage::Opening() { RefreshKKMList(FServices.caller, FcbReportCashBoxList, 0); }

void TReportsPage::build(QWidget* page) {
    QVBoxLayout* layout = MakePageFrame(page, TText::translate("TReportsPage", "Отчеты по кассе"),
                                        QStringLiteral("lbReportsTitle"));
    QFrame* card = MakeCard(page, QStringLiteral("ReportsCard"));
    auto* fields = new QVBoxLayout(card);
    fields->setContentsMargins(24, 20, 24, 24);
    fields->setSpacing(6);

    fields->addLayout(MakeCaptionRow(card, QStringLiteral("lbReportCashBoxList"),
                                     TText::translate("TReportsPage", "Касса"),
                                     /*required=*/false));
    FcbReportCashBoxList = new TCashBoxPicker(card);
    FcbReportCashBoxList->setObjectName(QStringLiteral("cbReportCashBoxList"));
    FcbReportCashBoxList->setMaximumWidth(400);
    fields->addWidget(FcbReportCashBoxList);
    fields->addSpacing(14);

    fields->addLayout(MakeCaptionRow(card, QStringLiteral("lbReportType"),
                                     TText::translate("TReportsPage", "Тип отчета"),
                                     /*required=*/false));
    FReportTypes = new QButtonGroup(card);
    // Only one report type can be checked at a time, and none is checked until the user picks one.
    FReportTypes->setExclusive(true);
    for (const auto& type : kReportTypes) {
        auto* button = new QRadioButton(card);
        button->setObjectName(QString::fromLatin1(type.name));
        SetText(button, TText::translate("TReportsPage", type.text));
        FReportTypes->addButton(button, static_cast<int>(type.type));
        fields->addWidget(button);
    }
    fields->addSpacing(18);

    FbtnBuildReport = new QPushButton(card);
    FbtnBuildReport->setObjectName(QStringLiteral("btnBuildReport"));
    SetText(FbtnBuildReport, TText::translate("TReportsPage", "Сформировать отчет"));
    SetStyleName(FbtnBuildReport, QStringLiteral("ButtonstylePrimary"));
    FbtnBuildReport->setMinimumWidth(200);
    // Starts disabled, since no cash box or type has been chosen yet.
    FbtnBuildReport->setEnabled(false);
    fields->addWidget(FbtnBuildReport, 0, Qt::AlignLeft);

    layout->addWidget(card);
    layout->addStretch(1);

    connect(FcbReportCashBoxList, &QComboBox::currentIndexChanged, this,
            &TReportsPage::UpdateBuildButton);
    connect(FReportTypes, &QButtonGroup::buttonToggled, this, &TReportsPage::UpdateBuildButton);
    connect(FbtnBuildReport, &QPushButton::clicked, this, &TReportsPage::btnBuildReportClick);
}

QRadioButton* TReportsPage::CheckedButton() const {
    return qobject_cast<QRadioButton*>(FReportTypes->checkedButton());
}

void TReportsPage::UpdateBuildButton() {
    FbtnBuildReport->setEnabled(FcbReportCashBoxList->HasSelection() && CheckedButton() != nullptr);
}

void TReportsPage::btnBuildReportClick() {
    QRadioButton* checked = CheckedButton();
    // Guards the same conditions as the button's enabled state, so no order goes out without a
    // type and a cash box.
    if (checked == nullptr || !FcbReportCashBoxList->HasSelection()) return;
    TReportOrder order;
    // The id is the enum value given in build; for example, the X report button was added with id
    // REPORT_X.
    order.type = static_cast<TReportTypeEnum>(FReportTypes->id(checked));
    order.kkmOfdId = FcbReportCashBoxList->SelectedTag();
    order.kkmId = FcbReportCashBoxList->SelectedId();
    order.kkmName = FcbReportCashBoxList->currentText();
    // The caption comes from the same table text as the button. The four types are distinct, so
    // exactly one entry matches.
    for (const auto& type : kReportTypes)
        if (type.type == order.type) order.caption = TText::translate("TReportsPage", type.text);
    TakeReport(FServices, this, order);
}

}  // namespace tellary
