#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string_view>

namespace marevo::demo {

// Both return only once the bytes are on stable storage (fsync).
// Both throw std::system_error when the file cannot be written.

// Appends to the file, creating it readable by its owner only.
void appendDurably(const std::filesystem::path &file, std::string_view bytes);

// Writes beside the target and renames over it, so a crash leaves either the
// old or the new contents; a new file gets `mode` from the start.
void replaceDurably(const std::filesystem::path &file, std::string_view bytes, mode_t mode);

}  // namespace marevo::demo
