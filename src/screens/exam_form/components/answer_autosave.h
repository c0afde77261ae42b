#pragma once

#include <QObject>

class QTimer;

#include <chrono>
#include <functional>

// Saves an open exam's answers without the student asking: `idle` after the typing
// stops, and at the latest `longest` after the first keystroke not yet saved, so
// that continuous typing is saved too. A zero length turns that rule off. The save
// is the form's own, which stores on the database's thread: typing never waits.
class AnswerAutosave : public QObject {
    Q_OBJECT
public:
    AnswerAutosave(std::chrono::seconds idle, std::chrono::seconds longest, std::function<void()> save,
                   QObject *parent = nullptr);

    // An answer changed.
    void typed();
    // The answers were just saved, by this or any other way: nothing is pending.
    void saved();

private:
    QTimer *idle_;
    QTimer *longest_;
    std::function<void()> save_;
};
