#pragma once

#include <chrono>
#include <string>

namespace marevo::demo {

// Formats a moment as the school server's date-time text: local wall-clock
// time "YYYY-MM-DD HH:MM:SS", without a zone.
std::string localTimeText(std::chrono::system_clock::time_point when);

}  // namespace marevo::demo
