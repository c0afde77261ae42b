#include "platform/memory_pages.h"

#include <sys/mman.h>

#include <cstdint>

namespace {

constexpr std::uintptr_t hugePageBytes = 2 * 1024 * 1024;

std::uintptr_t alignDown(std::uintptr_t address) { return address & ~(hugePageBytes - 1); }

}  // namespace

void preferHugePages(const void *data, std::size_t bytes) {
    const auto start = reinterpret_cast<std::uintptr_t>(data);
    // Only the huge pages wholly inside the buffer: its neighbours keep their own pages.
    const std::uintptr_t hugeStart = alignDown(start + hugePageBytes - 1);
    const std::uintptr_t hugeEnd = alignDown(start + bytes);
    if (hugeEnd > hugeStart) madvise(reinterpret_cast<void *>(hugeStart), hugeEnd - hugeStart, MADV_HUGEPAGE);
}
