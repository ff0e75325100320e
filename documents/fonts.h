#pragma once
// The IBM Plex faces of the interface and the documents, loaded from the font packages that
// scripts/bootstrap installs. When they are missing the system's fallback face is used; it must
// still have the Kazakh letters and the tenge sign (DejaVu Sans has both).

#include <QFont>
#include <QString>

namespace tellary {

// Registers the bundled faces with QFontDatabase once per process; returns how many files were
// loaded (0 means fallback). Safe to call again.
int LoadBundledFonts();

// A font by the family names the documents use: "IBM Plex Sans", "IBM Plex Sans SemiBold",
// "IBM Plex Mono", "IBM Plex Mono SemiBold"; the "SemiBold" suffix becomes a weight.
QFont DocumentFont(const QString& family, double pointSize);

}  // namespace tellary
