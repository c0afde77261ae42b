/*
 * Two single-shot timers share one save callback: typed restarts the idle timer on every change
 * but starts the longest timer only when it is not running, so it counts from the first unsaved
 * change; saved stops both.
 */
#include "screens/exam_form/components/answer_autosave.h"

#include <QTimer>

AnswerAutosave::AnswerAutosave(std::chrono::seconds idle, std::chrono::seconds longest, std::function<void()> save,
                               QObject *parent)
    : QObject(parent), idle_(new QTimer(this)), longest_(new QTimer(this)), save_(std::move(save)) {
    idle_->setObjectName("autosaveIdle");
    longest_->setObjectName("autosaveLongest");
    for (auto [timer, interval] : {std::pair{idle_, idle}, std::pair{longest_, longest}}) {
        timer->setSingleShot(true);
        timer->setInterval(interval);
        connect(timer, &QTimer::timeout, this, [this] { save_(); });
    }
}

void AnswerAutosave::typed() {
    // A zero interval turns the rule off: that timer is never started.
    if (idle_->interval() > 0) idle_->start();
    if (longest_->interval() > 0 && !longest_->isActive()) longest_->start();
}

void AnswerAutosave::saved() {
    idle_->stop();
    longest_->stop();
}
