#pragma once

#include <QPointer>
#include <QWidget>

#include <vector>

// The page stack and the dialogs of the one window. Pages and dialogs are routes
// stacked in the order they were opened: a page covers what lies beneath it, a
// dialog is drawn over a barrier that dims everything beneath (black at 50 %).
// Everything stays inside the single top-level window, so opening a dialog never
// takes the focus away from the window.
class Navigator : public QWidget {
    Q_OBJECT
public:
    explicit Navigator(QWidget *parent = nullptr);
    ~Navigator() override;

    // The navigator that hosts `widget`, or null.
    static Navigator *of(const QWidget *widget);

    // Opens `page` above every route; the navigator takes ownership.
    void push(QWidget *page);
    // Opens `dialog` over a dimming barrier; a click beside it closes it only when
    // `dismissible`. The navigator takes ownership.
    void showDialog(QWidget *dialog, bool dismissible);
    // Closes the route that holds `widget` (a page or a dialog's content).
    void close(QWidget *widget);
    // Closes the topmost route, unless it is the only page.
    void pop();

    bool canPop() const;
    int routeCount() const { return static_cast<int>(routes_.size()); }
    QWidget *topRoute() const;  // the page or dialog content on top
    QWidget *routeAt(int index) const;

Q_SIGNALS:
    void routesChanged();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    struct Route {
        QPointer<QWidget> layer;    // what fills the navigator (the page or the barrier)
        QPointer<QWidget> content;  // the page itself, or the dialog inside the barrier
        bool opaque;
    };

    void open(Route route);
    void removeRoute(std::size_t index);
    void arrange();

    std::vector<Route> routes_;
};
