#pragma once

#include <variant>

struct WindowInitialState {};
struct WindowBlurState {};           // a switch other than the fourth
struct WindowBlurNoMoreAttempts {};  // the fourth switch

using WindowState = std::variant<WindowInitialState, WindowBlurState, WindowBlurNoMoreAttempts>;
