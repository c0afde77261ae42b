// The least a Qt Widgets program does to show a window: the yardstick of start-up.
#include <QApplication>
#include <QWidget>

int main(int argc, char **argv) {
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowTitle("Minimal");
    window.showFullScreen();
    return QApplication::exec();
}
