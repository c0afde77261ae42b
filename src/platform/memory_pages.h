#pragma once

#include <cstddef>

// Asks for huge pages under a large buffer about to be filled, so that filling it costs
// a page fault for every 2 MiB instead of every 4 KiB: on some machines (virtual ones
// above all) a fault takes longer than writing the page. Advice only, and cheap enough
// for the window's thread; where the system does not offer huge pages on request,
// nothing changes.
void preferHugePages(const void *data, std::size_t bytes);
