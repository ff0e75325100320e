#pragma once
// The window's own icons, drawn from their SVGs at build time at every size the window
// shows them (":/ui/icons/<name>@<size>.rgba"). An icon reads the one drawing of the size it is
// painted at, when it is first painted: the window makes a few dozen icons before its first
// frame and shows only some of them, and it parses no SVG to start.

#include <QIcon>
#include <QString>

namespace tellary {

// The icon `name` (the SVG's name without ".svg"); `checkedName`, when given, is drawn for the
// checked state (QIcon::On).
QIcon BookIcon(const QString& name, const QString& checkedName = {});

}  // namespace tellary
