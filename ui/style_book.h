#pragma once
// The style book: one application style for the whole program (Fusion dressed in the book's
// colours, shapes and type). Widgets pick a named style through the dynamic property
// `styleName`, so pages never carry colours of their own.

#include <QString>

class QApplication;
class QWidget;

namespace tellary {

// Starts reading the system's font configuration on a worker thread, so that it overlaps the
// toolkit's own start instead of delaying the first frame; ApplyStyleBook waits for it, then
// has the toolkit list the system's fonts on the worker while the window is made. Call it
// first thing in main(), before the application object exists. Calling it later or not at all
// only loses the overlap.
void StartFontConfiguration();

// Loads the interface's fonts, makes IBM Plex Sans the application font and installs the style
// with its palette. Safe to call more than once.
void ApplyStyleBook(QApplication& app);

// Gives `widget` a named style of the book and re-polishes it so the change shows at once.
void SetStyleName(QWidget* widget, const QString& name);
QString StyleNameOf(const QWidget* widget);

}  // namespace tellary
