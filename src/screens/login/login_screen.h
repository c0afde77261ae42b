#pragma once

#include <QWidget>

// The first page of the application (route "/").
class LoginScreen : public QWidget {
    Q_OBJECT
public:
    explicit LoginScreen(QWidget *parent = nullptr);
};
