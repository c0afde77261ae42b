#pragma once

#include "platform/diagnostics.h"
#include "platform/pending_work.h"

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QCoroTask>

#include <functional>
#include <memory>
#include <vector>

// An event→state component. `add` returns at once; each event's handler starts on
// the next turn of the event loop, in the order the events were added. Handlers are
// coroutines that run concurrently and interleave at each co_await. Every `emit`
// stores the state and delivers it to every listener, every time.
//
// Components are held by std::shared_ptr: a running handler keeps its component
// alive, so a handler that resumes after its owner let go still finds valid memory.
// After `close()` the component's timers are gone, its listeners are dropped and
// later emits reach no one.
template <class Event, class State>
class Bloc : public std::enable_shared_from_this<Bloc<Event, State>> {
public:
    using Listener = std::function<void(const State &)>;

    explicit Bloc(State initial) : state_(std::move(initial)) {}
    virtual ~Bloc() = default;

    Bloc(const Bloc &) = delete;
    Bloc &operator=(const Bloc &) = delete;

    void add(Event event) {
        if (closed_) return;
        std::weak_ptr<Bloc> weak = this->shared_from_this();
        QMetaObject::invokeMethod(
            &context_,
            [weak, event = std::move(event)]() mutable {
                if (auto self = weak.lock(); self && !self->closed_) {
                    run(std::move(self), std::move(event));
                }
            },
            Qt::QueuedConnection);
    }

    const State &state() const { return state_; }

    // Delivers every later state to `listener` for as long as `receiver` lives and
    // the component is open.
    void listen(QObject *receiver, Listener listener) {
        listeners_.push_back({QPointer<QObject>(receiver), std::make_shared<Listener>(std::move(listener))});
    }

    void unlisten(QObject *receiver) {
        std::erase_if(listeners_, [receiver](const Entry &e) { return e.receiver == receiver; });
    }

    void close() {
        if (closed_) return;
        closed_ = true;
        listeners_.clear();
        for (QTimer *timer : context_.template findChildren<QTimer *>()) {
            timer->stop();
            timer->deleteLater();
        }
    }

    bool isClosed() const { return closed_; }

protected:
    virtual QCoro::Task<> handle(Event event) = 0;

    void emit(State state) {
        if (closed_) return;
        state_ = std::move(state);
        // Copy first: a listener may add or remove listeners, or close the component.
        const auto entries = listeners_;
        for (const Entry &entry : entries) {
            if (closed_) return;
            if (entry.receiver) (*entry.listener)(state_);
        }
        std::erase_if(listeners_, [](const Entry &e) { return e.receiver.isNull(); });
    }

    // Parent for the component's timers; `close()` stops and deletes them.
    QObject *timerParent() { return &context_; }

private:
    struct Entry {
        QPointer<QObject> receiver;
        std::shared_ptr<Listener> listener;
    };

    // Holds `self` for the whole run, so the component outlives any wait of its handler.
    static QCoro::Task<> run(std::shared_ptr<Bloc> self, Event event) {
        PendingWork::begin();
        struct Finished {
            ~Finished() { PendingWork::end(); }
        } finished;
        try {
            co_await self->handle(std::move(event));
        } catch (const std::exception &e) {
            printDiagnostic(std::string("Unhandled failure in a handler: ") + e.what());
        }
    }

    State state_;
    QObject context_;
    std::vector<Entry> listeners_;
    bool closed_ = false;
};
