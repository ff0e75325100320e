/*
 * Defines the documents' logging category, on by default from warnings up.
 */
#include "documents/log.h"

namespace tellary {

Q_LOGGING_CATEGORY(lcDocuments, "tellary.documents", QtWarningMsg)

}  // namespace tellary
