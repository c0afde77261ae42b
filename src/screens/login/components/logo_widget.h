#pragma once

#include <QPointer>
#include <QWidget>

#include <optional>

class QLabel;

// The logo, "Welcome to Marevo!" and the version; smaller when the window is
// narrower than 600 pixels.
class LogoWidget : public QWidget {
    Q_OBJECT
public:
    static constexpr int narrowWindowWidth = 600;

    explicit LogoWidget(QWidget *parent = nullptr);

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void fitToWindow();

    QLabel *image_;
    QLabel *welcome_;
    QPointer<QWidget> watchedWindow_;
    std::optional<bool> narrow_;
};
