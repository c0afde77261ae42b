#include "widgets/already_running_window.h"

#include "widgets/dialog_frame.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace {

// A window that Escape closes, as it does a dialog.
class NoticeWindow : public QWidget {
protected:
    void keyPressEvent(QKeyEvent *event) override {
        if (event->key() == Qt::Key_Escape) {
            close();
            return;
        }
        QWidget::keyPressEvent(event);
    }
};

}  // namespace

int showAlreadyRunningWindow(const QString &workingDirectory) {
    NoticeWindow window;
    window.setWindowTitle("Marevo is already running");
    auto *layout = new QVBoxLayout(&window);
    layout->setContentsMargins(16, 16, 16, 16);
    auto *notice = new DialogFrame("Marevo is already running");
    notice->setBodyText("Marevo is already open on this computer, in " + workingDirectory +
                        ".\nSwitch to its window to go on. This one only says so and changes nothing.");
    QPushButton *ok = notice->addButton("OK", [&window] { window.close(); });
    layout->addWidget(notice);
    window.adjustSize();
    window.setFixedSize(window.size());
    // In the middle of the screen and in front, with the keyboard on "OK", even where no
    // window manager places it.
    window.move(window.screen()->availableGeometry().center() - window.rect().center());
    window.show();
    window.raise();
    window.activateWindow();
    ok->setFocus();
    QApplication::exec();
    return 1;
}
