/*
 * Defines the shared logging categories, showing warnings and above by default.
 */
#include "ui/log.h"

namespace tellary {

Q_LOGGING_CATEGORY(lcCommands, "tellary.commands", QtWarningMsg)
Q_LOGGING_CATEGORY(lcWindow, "tellary.window", QtWarningMsg)

}  // namespace tellary
