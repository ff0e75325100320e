#pragma once
// The four document templates, read once from the program's embedded resources.

#include <string_view>

#include "documents/model/report_template.h"

namespace tellary::documents {

// rptTicket, rptSection, rptZX or rptMoneyPlacement. Throws TemplateError for another name or
// a damaged template.
const TReportTemplate& BuiltInTemplate(std::string_view name);

}  // namespace tellary::documents
