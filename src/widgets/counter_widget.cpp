/*
 * Counts a label down with a one-second repeating QTimer the widget owns, then calls onEnd.
 */
#include "widgets/counter_widget.h"

#include <QTimer>

#include <chrono>

CountdownWidget::CountdownWidget(int seconds, std::function<void()> onEnd, QWidget *parent)
    : QLabel(QString::number(seconds), parent), counter_(seconds), onEnd_(std::move(onEnd)), timer_(new QTimer(this)) {
    setObjectName("countdown");
    timer_->setInterval(std::chrono::seconds(1));
    connect(timer_, &QTimer::timeout, this, &CountdownWidget::tick);
    timer_->start();
}

void CountdownWidget::tick() {
    // Starting at 3, the ticks show 2, 1 and 0; the fourth stops the timer and calls onEnd, so
    // onEnd runs once.
    if (counter_ <= 0) {
        timer_->stop();
        onEnd_();
        return;
    }
    setText(QString::number(--counter_));
}
