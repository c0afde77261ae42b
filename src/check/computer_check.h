#pragma once

#include <QCoroTask>
#include <QDir>

#include <string>
#include <vector>

// `marevo --check`: whether this computer is ready for an exam, tried the way
// Marevo itself would try it at start, without a window and without touching
// the database.
namespace computer_check {

struct Item {
    enum class Outcome { ok, failed, notChecked };
    std::string name;  // "settings", "users", "database folder", ...
    Outcome outcome = Outcome::ok;
    std::vector<std::string> details;  // a line each; for a failure, what Marevo would show
};

// Reads marevo.ini in `workingDirectory`, the school's certificate authority,
// the route to the server, the connectivity host, each of the nine tables
// (rows, or the first failure with the message the syncing dialog would show),
// and the database folder.
QCoro::Task<std::vector<Item>> run(QDir workingDirectory);

// The items as a short table, with a last line that says whether the computer
// is ready.
std::string report(const std::vector<Item> &items);

bool ready(const std::vector<Item> &items);

}  // namespace computer_check
