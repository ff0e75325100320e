#pragma once
// The style book: one style sheet resource for the whole program. Widgets pick a named style
// through the dynamic property `styleName`, so pages never carry colours of their own.

#include <QString>

class QApplication;
class QWidget;

namespace tellary {

// Loads the interface's fonts, makes IBM Plex Sans the application font and installs the style
// sheet. Safe to call more than once.
void ApplyStyleBook(QApplication& app);

// The style sheet text itself (for windows created before the application style is set).
QString StyleBookText();

// Makes the icons and the style sheet of this library reachable under ":/ui/"; once is enough,
// more is harmless.
void EnsureUiResources();

// Gives `widget` a named style of the book and re-polishes it so the change shows at once.
void SetStyleName(QWidget* widget, const QString& name);
QString StyleNameOf(const QWidget* widget);

}  // namespace tellary
