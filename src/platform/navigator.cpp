#include "platform/navigator.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace {

// Dims the routes beneath a dialog and centres the dialog on them.
class DialogBarrier : public QWidget {
public:
    DialogBarrier(QWidget *dialog, bool dismissible, std::function<void()> dismiss, QWidget *parent)
        : QWidget(parent), dialog_(dialog), dismissible_(dismissible), dismiss_(std::move(dismiss)) {
        setObjectName("dialogBarrier");
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(24, 24, 24, 24);
        layout->addWidget(dialog, 0, Qt::AlignCenter);
    }

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter painter(this);
        painter.fillRect(rect(), QColor(0, 0, 0, 128));
    }
    void mousePressEvent(QMouseEvent *event) override {
        if (dismissible_ && !dialog_->geometry().contains(event->position().toPoint())) dismiss_();
    }
    void keyPressEvent(QKeyEvent *event) override {
        if (dismissible_ && event->key() == Qt::Key_Escape) {
            dismiss_();
            return;
        }
        QWidget::keyPressEvent(event);
    }

private:
    QWidget *dialog_;
    bool dismissible_;
    std::function<void()> dismiss_;
};

// A route that accepts the focus itself decides where the keyboard goes; for any
// other, it goes to the route's first control that Tab can reach (a field or a
// button, never a label), and a route without one takes the focus itself.
void focusFirstControl(QWidget *content) {
    if (content->focusPolicy() != Qt::NoFocus) {
        content->setFocus(Qt::TabFocusReason);
        return;
    }
    for (QWidget *w = content->nextInFocusChain(); w && w != content; w = w->nextInFocusChain()) {
        if (content->isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus) && w->isVisibleTo(content) && w->isEnabled()) {
            w->setFocus(Qt::TabFocusReason);
            return;
        }
    }
    content->setFocus(Qt::OtherFocusReason);
}

}  // namespace

Navigator::Navigator(QWidget *parent) : QWidget(parent) { setObjectName("navigator"); }

Navigator::~Navigator() {
    // The routes are children and die after this; they must not call back into it.
    for (QObject *child : children()) disconnect(child, nullptr, this, nullptr);
}

Navigator *Navigator::of(const QWidget *widget) {
    for (QWidget *w = widget ? widget->parentWidget() : nullptr; w; w = w->parentWidget()) {
        if (auto *navigator = qobject_cast<Navigator *>(w)) return navigator;
    }
    return nullptr;
}

void Navigator::push(QWidget *page) {
    page->setParent(this);
    open({page, page, true});
}

void Navigator::showDialog(QWidget *dialog, bool dismissible) {
    QPointer<QWidget> content(dialog);
    auto *barrier = new DialogBarrier(dialog, dismissible, [this, content] { if (content) close(content); }, this);
    open({barrier, dialog, false});
}

void Navigator::open(Route route) {
    routes_.push_back(route);
    // A route that goes away by itself (deleted by its owner) leaves the stack too.
    connect(route.layer, &QObject::destroyed, this, [this] {
        std::erase_if(routes_, [](const Route &r) { return r.layer.isNull(); });
        arrange();
        Q_EMIT routesChanged();
    });
    route.layer->setGeometry(rect());
    route.layer->show();
    arrange();
    focusFirstControl(route.content);
    Q_EMIT routesChanged();
}

void Navigator::close(QWidget *widget) {
    for (std::size_t i = routes_.size(); i-- > 0;) {
        if (routes_[i].content == widget || routes_[i].layer == widget) {
            removeRoute(i);
            return;
        }
    }
}

void Navigator::pop() {
    if (canPop()) removeRoute(routes_.size() - 1);
}

bool Navigator::canPop() const { return routes_.size() > 1; }

QWidget *Navigator::topRoute() const { return routes_.empty() ? nullptr : routes_.back().content.data(); }

QWidget *Navigator::routeAt(int index) const { return routes_.at(static_cast<std::size_t>(index)).content.data(); }

void Navigator::removeRoute(std::size_t index) {
    QPointer<QWidget> layer = routes_[index].layer;
    routes_.erase(routes_.begin() + static_cast<std::ptrdiff_t>(index));
    if (layer) {
        disconnect(layer, nullptr, this, nullptr);
        layer->hide();
        layer->deleteLater();
    }
    arrange();
    if (!routes_.empty() && routes_.back().content) routes_.back().content->setFocus(Qt::OtherFocusReason);
    Q_EMIT routesChanged();
}

// Only the routes from the topmost page upwards are visible, and only the top one
// takes input: the keyboard cannot reach a page that a dialog covers.
void Navigator::arrange() {
    std::size_t firstVisible = 0;
    for (std::size_t i = routes_.size(); i-- > 0;) {
        if (routes_[i].opaque) {
            firstVisible = i;
            break;
        }
    }
    for (std::size_t i = 0; i < routes_.size(); ++i) {
        QWidget *layer = routes_[i].layer;
        if (!layer) continue;
        layer->setVisible(i >= firstVisible);
        layer->setEnabled(i + 1 == routes_.size());
        layer->raise();
    }
}

void Navigator::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    for (const Route &route : routes_) {
        if (route.layer) route.layer->setGeometry(rect());
    }
}
