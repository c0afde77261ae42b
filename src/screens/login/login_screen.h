#pragma once

#include <QWidget>

// The first page of the application (route "/"): the logo beside the sign-in
// form, under the "L O G I N" app bar. Once its first frame is drawn it opens
// the synchronisation dialog over itself.
class LoginScreen : public QWidget {
    Q_OBJECT
public:
    static constexpr int maximumContentWidth = 800;

    explicit LoginScreen(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;

private:
    bool firstFrameDrawn_ = false;
    QWidget *form_ = nullptr;
};
