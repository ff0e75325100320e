#pragma once
// Helpers of the UI tests: waiting on the event loop, reading the in-window dialog, clicking.

#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>
#include <memory>
#include <string>

class QWidget;

namespace tellary {
class TSettings;
}

namespace tellary::test {

// Runs the event loop until `done` holds or `ms` pass; returns whether it held.
bool WaitUntil(const std::function<bool()>& done, int ms = 10000);

struct ShownDialog {
    bool visible = false;
    QString title;
    QString text;
    QStringList captions;
};
// What the window's dialog layer shows now (visible false when there is none).
ShownDialog DialogOf(const QWidget* window);
// Presses the dialog button with that index.
void PressDialogButton(const QWidget* window, int index);
// A left click in the middle of a widget.
void Click(QWidget* widget);

// A settings file in a fresh temporary folder, pointed at `port` on 127.0.0.1.
struct TempSettings {
    TempSettings();
    std::string path() const;
    // Writes the file with these connection values (before a window reads it).
    void Write(int port, const std::string& host = "127.0.0.1",
               const std::string& scheme = "http://");
    // The values now in the file, read by a fresh settings object.
    TSettings ReadBack() const;

    QTemporaryDir dir;
};

}  // namespace tellary::test
