#pragma once

#include <variant>

// The window lost the focus to another application.
struct WindowBlurEvent {};

using WindowEvent = std::variant<WindowBlurEvent>;
