/*
 * Lays out a page as the app bar over a body that fills the rest of the height; an empty body is
 * placed at construction, so setBody always has one to replace.
 */
#include "widgets/scaffold.h"

#include "app_style.h"
#include "widgets/appbar_widget.h"

#include <QVBoxLayout>

Scaffold::Scaffold(const QString &title, bool showBackButton, QWidget *parent)
    : QWidget(parent), layout_(new QVBoxLayout(this)) {
    AppStyle::setRole(this, "page");
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(0);
    layout_->addWidget(new AppBarWidget(title, showBackButton, this));
    setBody(new QWidget(this));
}

void Scaffold::setBody(QWidget *body) {
    if (body_) {
        body_->hide();
        layout_->removeWidget(body_);
        body_->deleteLater();
    }
    body_ = body;
    // The stretch of 1 gives the body all the height left under the app bar.
    layout_->addWidget(body, 1);
    body->show();
}
