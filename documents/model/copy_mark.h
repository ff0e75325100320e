#pragma once
// The mark of a copy. A document drawn again from the journal says so twice: at the very top,
// and again just before the band with its fiscal data, because a receipt holder or a stapled
// stack hides the top. Every template gets it from the layout, whatever its paper, so no
// template can forget it; a template only names where the second mark goes
// ("copyMark": {"before": "<band>"}), else it stands before the closing band (the page footer,
// or the summary). An original never carries it.

#include <string_view>

#include "documents/model/report_template.h"

namespace tellary::documents {

// Printed, not translated: the documents speak both languages.
inline constexpr std::string_view kCopyMarkText = "КӨШІРМЕ / КОПИЯ";
inline constexpr std::string_view kCopyMarkBandName = "CopyMark";

// The band of the mark: a whole number of pixels high at the documents' 150 dpi, so that what
// follows it is drawn exactly as on the original, only lower.
const TBand& CopyMarkBand();

// The index in report.bands of the band the second mark stands before; report.bands.size() when
// it goes last. Throws TemplateError when the template names a band it does not have.
std::size_t SecondCopyMarkPlace(const TReportTemplate& report);

}  // namespace tellary::documents
