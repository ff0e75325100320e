/*
 * Defines lcTickets; only warnings and above are logged unless logging rules enable more.
 */
#include "tickets/log.h"

namespace tellary {

Q_LOGGING_CATEGORY(lcTickets, "tellary.tickets", QtWarningMsg)

}  // namespace tellary
