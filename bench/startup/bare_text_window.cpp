// The floor of any window that draws text: the bare QMainWindow with one label, which makes the
// process set up fontconfig and open a face before its first frame, using the system font.

#include <QLabel>
#include <QMainWindow>

#include "first_shown.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QMainWindow window;
    window.setMinimumSize(800, 600);
    window.resize(1120, 760);
    window.setCentralWidget(new QLabel(QStringLiteral("Подключение"), &window));
    new startup_probe::FirstShown(&window);
    window.show();
    return QApplication::exec();
}
