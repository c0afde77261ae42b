#pragma once

#include "blocs/exam/exam_bloc.h"
#include "reliability/in_process_app.h"
#include "screens/login/components/form_content.h"
#include "support/coroutine_runner.h"
#include "widgets/widget_finders.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <optional>

namespace reliability {

// The first state `bloc` reaches for `event` that `isFinal` accepts.
template <class Bloc, class Event, class IsFinal>
auto finalState(const std::shared_ptr<Bloc> &bloc, Event event, IsFinal isFinal) {
    using State = std::decay_t<decltype(bloc->state())>;
    QObject receiver;
    std::optional<State> outcome;
    bloc->listen(&receiver, [&](const State &state) {
        if (!outcome && isFinal(state)) outcome = state;
    });
    bloc->add(std::move(event));
    test_support::waitUntil([&] { return outcome.has_value(); }, 30000);
    bloc->unlisten(&receiver);
    return outcome;
}

// The login form of a running app, used as a student does.
class LoginForm {
public:
    explicit LoginForm(const InProcessApp &app) : app_(app) {}

    FormContent *form() const { return app_.app()->findChild<FormContent *>(); }
    QLineEdit *field(int index) const {
        const auto edits = form()->findChildren<QLineEdit *>();
        return edits.size() > index ? edits[index] : nullptr;
    }
    QLineEdit *username() const { return field(0); }
    QLineEdit *password() const { return field(1); }
    // Once the remembered pair has been looked for, the box replaces the indicator.
    QCheckBox *rememberMe() const { return form()->findChild<QCheckBox *>(); }

    // Closes the syncing dialog once it shows "Synced".
    bool closeSyncDialog() const {
        if (app_.awaitSyncResult() != "Synced") return false;
        QAbstractButton *close = widget_finders::button(app_.app(), "Close");
        if (!close) return false;
        QTest::mouseClick(close, Qt::LeftButton);
        return test_support::waitUntil([this] { return !widget_finders::button(app_.app(), "Close"); });
    }
    void type(const QString &name, const QString &secret, bool remember) {
        test_support::waitUntil([this] { return rememberMe() != nullptr; });
        username()->setText(name);
        password()->setText(secret);
        if (rememberMe()->isChecked() != remember) rememberMe()->click();
    }
    void signIn() const { QTest::mouseClick(form()->findChild<QPushButton *>("signInButton"), Qt::LeftButton); }
    // Whether the class list has been opened above the login route.
    bool awaitSignedIn() const {
        return test_support::waitUntil([this] { return app_.app()->findChild<QWidget *>("classListScreen") != nullptr; });
    }

private:
    const InProcessApp &app_;
};

}  // namespace reliability
