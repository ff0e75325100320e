#include "shift/reports_page.h"

#include <QButtonGroup>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "cashboxes/cash_box_picker.h"
#include "core/settings.h"
#include "documents/document_render.h"
#include "fiscal/extended_response.h"
#include "records/kkm_operator.h"
#include "shift/page_parts.h"
#include "ui/command_call.h"
#include "ui/dialog_layout.h"
#include "ui/field_helpers.h"
#include "ui/journal_recorder.h"
#include "ui/local_data.h"
#include "ui/style_book.h"
#include "ui/tr_text.h"
#include "viewer/document_folder.h"
#include "viewer/document_image.h"

namespace tellary {
namespace {

// The report types as the page offers them; the viewer of a report is captioned the same way.
const struct {
    const char* name;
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

// What the worker makes of a report's reply.
struct TDrawnReport {
    std::optional<documents::TRenderedDocument> rendered;
};

}  // namespace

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
    FReportTypes->setExclusive(true);
    for (const auto& type : kReportTypes) {
        auto* button = new QRadioButton(card);
        button->setObjectName(QString::fromLatin1(type.name));
        SetText(button, TText::translate("TReportsPage", type.text));
        FReportTypes->addButton(button, static_cast<int>(type.type));
        fields->addWidget(button);
        if (type.type == TReportTypeEnum::REPORT_Z) FrbReportTypeZ = button;
    }
    fields->addSpacing(18);

    FbtnBuildReport = new QPushButton(card);
    FbtnBuildReport->setObjectName(QStringLiteral("btnBuildReport"));
    SetText(FbtnBuildReport, TText::translate("TReportsPage", "Сформировать отчет"));
    SetStyleName(FbtnBuildReport, QStringLiteral("ButtonstylePrimary"));
    FbtnBuildReport->setMinimumWidth(200);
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
    // The overlay of a report still on its way may have been dismissed: a second click must not
    // ask again, let alone close a shift twice.
    if (FServices.caller.IsRunning(kCallKey) || CheckedButton() == nullptr) return;
    if (CheckedButton() != FrbReportTypeZ) {
        SendReport();
        return;
    }
    // "Отмена" and a click beside the question send nothing and leave nothing covering the page.
    ShowMessageDialog(
        &FServices.window, TText::translate("TReportsPage", "Закрыть смену"),
        TText::translate("TReportsPage", "Вы действительно хотите закрыть смену?"),
        [this](int button) {
            if (button == 1) SendReport();
        },
        TDialogKind::dkCancelClose);
}

void TReportsPage::SendReport() {
    QRadioButton* checked = CheckedButton();
    if (checked == nullptr || !FcbReportCashBoxList->HasSelection()) return;
    TSimpleReportRequest report;
    report.kkm_ofd_id = FcbReportCashBoxList->SelectedTag();
    report.pin = FServices.settings.PinCode;
    report.is_printable = true;
    report.image_width = 0;
    report.report_type = static_cast<TReportTypeEnum>(FReportTypes->id(checked));

    TCommandCaller& caller = FServices.caller;
    TCommandRequest request = caller.Request("ZXReport");
    request.body = report.AsJSON();
    TCallOptions options;
    options.exclusive = kCallKey;
    // Kept in the journal on the worker before the report shows; its kind comes with the reply.
    TJournalDocument document{store::DocumentKind::XReport,
                              FcbReportCashBoxList->SelectedId(),
                              report.kkm_ofd_id,
                              FcbReportCashBoxList->currentText().toStdString(),
                              request.body,
                              {},
                              {},
                              FServices.host.SignedInOperator().name,
                              0};
    TText caption;
    for (const auto& type : kReportTypes)
        if (type.type == report.report_type) caption = TText::translate("TReportsPage", type.text);
    // Read and drawn on the worker: a report of many sections would hold the window up.
    options.Read(
        [folder = DocumentFolder(), recorder = FServices.localData.recorder(),
         document](const TCommandReply& reply) mutable {
            const auto response = TExtendedReportResponse::FromJSON(reply.data, "response_data");
            TDrawnReport drawn;
            // A report this program cannot lay out: nothing to show, nothing to keep.
            if (const auto kind = documents::ReportKind(response.report_type)) {
                document.kind = JournalKindOf(*kind);
                // Kept in memory until the journal takes it, if it does not now.
                recorder->Record(document, reply.http.Response_Body);
                drawn.rendered = documents::RenderDocumentFile(
                    {*kind, reply.http.Response_Body, {}, {}}, folder);
            }
            return drawn;
        },
        [this, caption](TDrawnReport& drawn) {
            if (drawn.rendered)
                ShowDocument(&FServices.window, FServices.settings, caption, *drawn.rendered);
        });
    caller.Start(this, std::move(request), std::move(options));
}

}  // namespace tellary
