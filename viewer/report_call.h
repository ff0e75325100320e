#pragma once
// Taking a report of one cash box, wherever the user asks for it (the reports page, a row of the
// overview): a Z report is confirmed first, the call is exclusive so that no second click
// closes a shift twice, the report is kept in the journal on the worker and then shown in the
// viewer.

#include <QString>
#include <cstdint>
#include <functional>

#include "fiscal/simple_requests.h"
#include "ui/tr_text.h"

class QObject;

namespace tellary {

struct TPageServices;

struct TReportOrder {
    TReportTypeEnum type = TReportTypeEnum::REPORT_X;
    std::uint32_t kkmOfdId = 0;
    std::int64_t kkmId = 0;  // the cash box's `id`, for the journal
    QString kkmName;         // as the journal lists it
    TText caption;           // the viewer's
};

// Every report shares one key: two reports never run at once, from whichever page.
inline const QString kReportCallKey = QStringLiteral("ZXReport");

// Asks before a Z report ("Отмена" and a click beside the question send nothing), then sends.
// `onSuccess` runs once the report is shown (a page reads its cash boxes again, say). Nothing
// happens while a report is still on its way. The handlers end with `context`.
void TakeReport(const TPageServices& services, const QObject* context, const TReportOrder& order,
                std::function<void()> onSuccess = {});

}  // namespace tellary
