#pragma once

#include <QFrame>
#include <QVariantAnimation>

#include <chrono>

class QTimer;

// A transient bar along the bottom edge of a page: a short text and one action
// that hides it. It slides up into view and hides by itself after its duration;
// while shown, the page's contents move up above it. The bar is a child of the
// page, so it never takes the focus from the window.
class BottomMessageBar : public QFrame {
    Q_OBJECT
public:
    // Shows the bar over the bottom of `host`, replacing a bar still shown there.
    BottomMessageBar(const QString &text, const QString &actionText, std::chrono::milliseconds duration, QWidget *host);

    // Hides the bar at once; it is deleted afterwards.
    void dismiss();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void place(qreal shown);
    void reserve(int height);

    QTimer *timer_;
    int hostBottomMargin_ = 0;
    QVariantAnimation slide_;
};
