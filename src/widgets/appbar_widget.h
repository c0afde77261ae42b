#pragma once

#include <QWidget>

#include <functional>

class QHBoxLayout;
class QToolButton;

// A page's app bar, 56 pixels high: the back control (only when asked for and the
// page has one beneath it), the title, and the "Close App" action that asks
// before the window closes.
class AppBarWidget : public QWidget {
    Q_OBJECT
public:
    static constexpr int barHeight = 56;

    AppBarWidget(const QString &title, bool showBackButton, QWidget *parent = nullptr);

    // What "Exit" in the close confirmation runs before the window closes;
    // nothing unless set.
    void setOnExit(std::function<void()> onExit) { onExit_ = std::move(onExit); }

    // Places `widget` between the title and the close action.
    void addTrailingWidget(QWidget *widget);

protected:
    void showEvent(QShowEvent *event) override;

private:
    bool showBackButton_;
    QToolButton *backButton_;
    QHBoxLayout *layout_;
    std::function<void()> onExit_ = [] {};
};
