// The floor: an empty QMainWindow of the same size, nothing else.

#include <QMainWindow>

#include "first_shown.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QMainWindow window;
    window.setMinimumSize(800, 600);
    window.resize(1120, 760);
    new startup_probe::FirstShown(&window);
    window.show();
    return QApplication::exec();
}
