// The configurator as app/main.cpp runs it, with a PIN typed and the connection check pressed
// at once; its window closes when the line "close" arrives on standard input. The exit test
// starts it against a core that never answers in time.

#include <unistd.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QSocketNotifier>
#include <QTest>
#include <QTimer>

#include "app/window_pages.h"
#include "core/settings.h"
#include "ui/main_window.h"
#include "ui/style_book.h"

int main(int argc, char* argv[]) {
    if (argc < 2) return 2;
    tellary::TSettings settings(argv[1]);

    QApplication app(argc, argv);
    tellary::ApplyStyleBook(app);
    tellary::TfmMain window(settings, tellary::WindowPages());
    window.show();

    QTimer::singleShot(0, &window, [&window] {
        QTest::keyClicks(window.findChild<QLineEdit*>(QStringLiteral("edAccessPin")),
                         QStringLiteral("1234"));
        window.findChild<QPushButton*>(QStringLiteral("btnCheckConnectionToTellary"))->click();
    });
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QByteArray received;
    QObject::connect(&input, &QSocketNotifier::activated, &window, [&] {
        char buffer[64];
        const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (n > 0) received.append(buffer, n);
        if (n <= 0 || received.contains("close\n")) {
            input.setEnabled(false);
            window.close();
        }
    });
    return QApplication::exec();
}
