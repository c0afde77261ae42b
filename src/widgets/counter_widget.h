#pragma once

#include <QLabel>

#include <functional>

class QTimer;

// A number counting down once a second from `seconds` to 0; the tick after 0 runs
// `onEnd` and stops. Closing the widget stops the count.
class CountdownWidget : public QLabel {
    Q_OBJECT
public:
    CountdownWidget(int seconds, std::function<void()> onEnd, QWidget *parent = nullptr);

private:
    void tick();

    int counter_;
    std::function<void()> onEnd_;
    QTimer *timer_;
};
