#include "screens/login/login_screen.h"

#include "app_style.h"
#include "screens/login/components/form_content.h"
#include "screens/login/components/logo_widget.h"
#include "widgets/appbar_widget.h"
#include "widgets/database_syncing_dialog.h"

#include <QFocusEvent>
#include <QHBoxLayout>
#include <QTimer>
#include <QVBoxLayout>

LoginScreen::LoginScreen(QWidget *parent) : QWidget(parent) {
    setObjectName("loginScreen");
    AppStyle::setRole(this, "page");

    auto *page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->setSpacing(0);
    page->addWidget(new AppBarWidget("L O G I N", false, this));

    // Two equal halves, at most 800 pixels together, centred on the page.
    auto *content = new QWidget(this);
    content->setObjectName("loginContent");
    content->setMaximumWidth(maximumContentWidth);
    auto *halves = new QHBoxLayout(content);
    halves->setContentsMargins(16, 16, 16, 16);
    halves->setSpacing(16);
    halves->addWidget(new LogoWidget(content), 1);
    auto *formHalf = new QHBoxLayout;
    auto *form = new FormContent(content);
    formHalf->addWidget(form, 0, Qt::AlignCenter);
    halves->addLayout(formHalf, 1);

    // The content takes the width up to its maximum; the margins share the rest.
    auto *centred = new QHBoxLayout;
    centred->addStretch(1);
    centred->addWidget(content, maximumContentWidth);
    centred->addStretch(1);
    page->addStretch(1);
    page->addLayout(centred);
    page->addStretch(1);

    form_ = form;
}

// Whenever the page gets the keyboard back (a dialog over it closed), typing goes
// to the form. Not a focus proxy: Tab would then take the page, which comes
// before its app bar, for the form, and never reach the app bar's button.
void LoginScreen::focusInEvent(QFocusEvent *event) {
    QWidget::focusInEvent(event);
    form_->setFocus(event->reason());
}

void LoginScreen::paintEvent(QPaintEvent *event) {
    QWidget::paintEvent(event);
    if (firstFrameDrawn_) return;
    firstFrameDrawn_ = true;
    // Opened after the frame, so the page is on screen beneath the dialog.
    QTimer::singleShot(0, this, [this] { databaseSyncingDialog(this); });
}
