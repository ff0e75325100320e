#pragma once
// The ticket page's logging category: tellary.tickets.

#include <QLoggingCategory>

namespace tellary {

Q_DECLARE_LOGGING_CATEGORY(lcTickets)

}  // namespace tellary
