#pragma once
// The IBM Plex faces of the interface and the documents, loaded from the font packages that
// scripts/bootstrap installs. When they are missing the system's fallback face is used; it must
// still have the Kazakh letters and the tenge sign (DejaVu Sans has both).

#include <QByteArray>
#include <QFont>
#include <QString>

namespace tellary {

// Registers every bundled face (Sans and Mono) with QFontDatabase once per process; returns how
// many files are loaded in all (0 means fallback). Safe to call again.
int LoadBundledFonts();

// Registers only the IBM Plex Sans faces the interface draws with; the Mono faces wait for the
// first document. Each face costs a decompression at start-up, so the window asks for no more.
int LoadInterfaceFonts();

// A font by the family names the documents use: "IBM Plex Sans", "IBM Plex Sans SemiBold",
// "IBM Plex Mono", "IBM Plex Mono SemiBold"; the "SemiBold" suffix becomes a weight. Loads the
// bundled faces first if nobody has yet.
QFont DocumentFont(const QString& family, double pointSize);

// The plain TrueType/OpenType file inside a WOFF 1.0 file; empty when `woff` is not one or is
// damaged.
QByteArray SfntFromWoff(const QByteArray& woff);

}  // namespace tellary
