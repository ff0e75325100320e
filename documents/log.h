#pragma once
// The documents' logging category: tellary.documents (the faces have tellary.fonts).

#include <QLoggingCategory>

namespace tellary {

Q_DECLARE_LOGGING_CATEGORY(lcDocuments)

}  // namespace tellary
