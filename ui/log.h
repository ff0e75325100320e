#pragma once
// Logging categories of the window's shared parts; each page folder declares its own. A problem
// the window survives (a reply that does not fit, a page that failed to build) is logged under
// its area, never swallowed: QT_LOGGING_RULES="tellary.*=true" shows everything.

#include <QLoggingCategory>

namespace tellary {

Q_DECLARE_LOGGING_CATEGORY(lcCommands)  // tellary.commands: command calls and their replies
Q_DECLARE_LOGGING_CATEGORY(lcWindow)    // tellary.window: the shell, navigation, pages

}  // namespace tellary
