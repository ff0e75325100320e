// The configurator as app/main.cpp starts it, with a PIN typed and the connection check pressed
// at once; its window closes when the line "close" arrives on standard input. The exit test
// starts it against a core that never answers in time.
//
//   ui_exit_probe SETTINGS_FILE

#include <unistd.h>

#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QSocketNotifier>
#include <QTest>
#include <QTimer>

#include "app/run_configurator.h"
#include "ui/main_window.h"

int main(int argc, char* argv[]) {
    if (argc < 2) return 2;
    tellary::TConfiguratorStart start;
    start.settingsFile = argv[1];
    // Not the temporary folder beside the test programs: the probe empties it as it starts.
    start.tempFolder =
        QFileInfo(QString::fromLocal8Bit(argv[1])).absolutePath().toStdString() + "/tmp/";
    start.beforeShow = [](tellary::TfmMain& window) {
        QTimer::singleShot(0, &window, [&window] {
            QTest::keyClicks(window.findChild<QLineEdit*>(QStringLiteral("edAccessPin")),
                             QStringLiteral("1234"));
            window.findChild<QPushButton*>(QStringLiteral("btnCheckConnectionToTellary"))->click();
        });
        auto* input = new QSocketNotifier(STDIN_FILENO, QSocketNotifier::Read, &window);
        QObject::connect(input, &QSocketNotifier::activated, &window,
                         [&window, input, received = QByteArray()]() mutable {
                             char buffer[64];
                             const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
                             if (n > 0) received.append(buffer, n);
                             if (n <= 0 || received.contains("close\n")) {
                                 input->setEnabled(false);
                                 window.close();
                             }
                         });
    };
    return tellary::RunConfigurator(argc, argv, start);
}
