#include "screens/login/login_screen.h"

#include <QLabel>
#include <QVBoxLayout>

LoginScreen::LoginScreen(QWidget *parent) : QWidget(parent) {
    setObjectName("loginScreen");
    setAutoFillBackground(true);
    auto *layout = new QVBoxLayout(this);
    auto *title = new QLabel("L O G I N", this);
    title->setAlignment(Qt::AlignCenter);
    layout->addWidget(title);
}
