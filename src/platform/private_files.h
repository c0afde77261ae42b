#pragma once

#include <filesystem>
#include <string>

// Files and folders only the account running Marevo may open: the database holds
// every student's password hash and the exams' passwords. Each is created private
// (no moment where another account could open it), and one found looser is
// tightened, with a line on the diagnostic output. A folder or file that cannot be
// created raises std::runtime_error.
namespace private_files {

constexpr auto directoryMode = std::filesystem::perms::owner_all;                                   // 0700
constexpr auto fileMode = std::filesystem::perms::owner_read | std::filesystem::perms::owner_write;  // 0600

// Creates `directory` (and any missing parent) as 0700, or tightens it to 0700.
void ensureDirectory(const std::filesystem::path &directory);
// Creates `file` empty as 0600, or tightens it to 0600.
void ensureFile(const std::filesystem::path &file);
// Tightens `file` to 0600 when it exists.
void tightenIfPresent(const std::filesystem::path &file);
// Adds `line` and a line break at the end of `file` (created 0600); returns once
// it is on disk.
void appendLine(const std::filesystem::path &file, const std::string &line);
// Replaces `file` with `contents` (0600) so that a crash leaves the old contents or
// the new, never a mix; returns once the new contents are on disk.
void replaceContents(const std::filesystem::path &file, const std::string &contents);

}  // namespace private_files
