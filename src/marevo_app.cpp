/*
 * Builds the root widget, which holds the shared components and a Navigator filling it edge to
 * edge and starting at the login screen. of() finds this root from any widget below it.
 */
#include "marevo_app.h"

#include "platform/navigator.h"
#include "screens/login/login_screen.h"

#include <QVBoxLayout>

MarevoApp::MarevoApp(std::shared_ptr<AuthBloc> authBloc, std::shared_ptr<ApiBloc> apiBloc,
                     std::shared_ptr<ClassListStudentBloc> classListStudentBloc, QWidget *parent)
    : QWidget(parent),
      authBloc(std::move(authBloc)),
      apiBloc(std::move(apiBloc)),
      classListStudentBloc(std::move(classListStudentBloc)),
      navigator_(new Navigator(this)) {
    setObjectName("marevoApp");
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(navigator_);
    navigator_->push(new LoginScreen());  // route "/"
}

MarevoApp *MarevoApp::of(const QWidget *widget) {
    // The walk starts at widget itself, so the root passed in returns itself, and a widget outside
    // this tree gives null.
    for (const QWidget *w = widget; w; w = w->parentWidget()) {
        if (auto *app = qobject_cast<const MarevoApp *>(w)) return const_cast<MarevoApp *>(app);
    }
    return nullptr;
}
