#include "viewer/report_call.h"

#include <QPointer>

#include "core/settings.h"
#include "documents/document_render.h"
#include "fiscal/extended_response.h"
#include "records/kkm_operator.h"
#include "ui/command_call.h"
#include "ui/dialog_layout.h"
#include "ui/journal_recorder.h"
#include "ui/local_data.h"
#include "ui/page_registry.h"
#include "viewer/document_folder.h"
#include "viewer/document_image.h"

namespace tellary {
namespace {

// What the worker makes of a report's reply.
struct TDrawnReport {
    std::optional<documents::TRenderedDocument> rendered;
};

void SendReport(const TPageServices& services, const QObject* context, const TReportOrder& order,
                std::function<void()> onSuccess) {
    TSimpleReportRequest report;
    report.kkm_ofd_id = order.kkmOfdId;
    report.pin = services.settings.PinCode;
    report.is_printable = true;
    report.image_width = 0;
    report.report_type = order.type;

    TCommandCaller& caller = services.caller;
    TCommandRequest request = caller.Request("ZXReport");
    request.body = report.AsJSON();
    TCallOptions options;
    options.exclusive = kReportCallKey;
    // Kept in the journal on the worker before the report shows; its kind comes with the reply.
    TJournalDocument document{store::DocumentKind::XReport,
                              order.kkmId,
                              report.kkm_ofd_id,
                              order.kkmName.toStdString(),
                              request.body,
                              {},
                              {},
                              services.host.SignedInOperator().name,
                              0};
    // Read and drawn on the worker: a report of many sections would hold the window up.
    options.Read(
        [folder = DocumentFolder(), recorder = services.localData.recorder(),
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
        [window = &services.window, &settings = services.settings,
         caption = order.caption](TDrawnReport& drawn) {
            if (drawn.rendered) ShowDocument(window, settings, caption, *drawn.rendered);
        });
    options.onSuccess = std::move(onSuccess);
    caller.Start(context, std::move(request), std::move(options));
}

}  // namespace

void TakeReport(const TPageServices& services, const QObject* context, const TReportOrder& order,
                std::function<void()> onSuccess) {
    // The overlay of a report still on its way may have been dismissed: a second click must not
    // ask again, let alone close a shift twice.
    if (services.caller.IsRunning(kReportCallKey)) return;
    if (order.type != TReportTypeEnum::REPORT_Z) {
        SendReport(services, context, order, std::move(onSuccess));
        return;
    }
    // The services outlive every page, so the answer may send with a copy of them.
    ShowMessageDialog(
        &services.window, TText::translate("TReportsPage", "Закрыть смену"),
        TText::translate("TReportsPage", "Вы действительно хотите закрыть смену?"),
        [services, context = QPointer<const QObject>(context), order,
         onSuccess = std::move(onSuccess)](int button) {
            if (button == 1 && context) SendReport(services, context, order, onSuccess);
        },
        TDialogKind::dkCancelClose);
}

}  // namespace tellary
