#pragma once

#include "blocs/window/window_event.h"
#include "blocs/window/window_state.h"
#include "platform/bloc.h"

// Counts the switches to another window while an exam form is open.
class WindowBloc : public Bloc<WindowEvent, WindowState> {
public:
    WindowBloc() : Bloc(WindowInitialState{}) {}

    int blurCount() const { return blurCount_; }

protected:
    QCoro::Task<> handle(WindowEvent) override {
        ++blurCount_;
        if (blurCount_ == 4) {
            emit(WindowBlurNoMoreAttempts{});
        } else {
            emit(WindowBlurState{});
        }
        co_return;
    }

private:
    int blurCount_ = 0;
};
