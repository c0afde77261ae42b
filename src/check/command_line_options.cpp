/*
 * Answers the first command-line argument before any window opens. Help and version print and
 * return 0, --check runs the computer check under a bare QCoreApplication and returns its exit
 * status, and anything else returns nothing so the caller starts the app. Only argv[1] is examined
 * here.
 */
#include "check/command_line_options.h"

#include "check/computer_check.h"

#include <QCoreApplication>
#include <QCoroTask>

#include <cstdio>
#include <string_view>

namespace {

constexpr const char *usage =
    "Usage: marevo [--check | --version | --help]\n"
    "\n"
    "Without an option, Marevo opens full screen in the working directory, "
    "which holds\n"
    "marevo.ini, the database folder and the answers waiting to be sent.\n"
    "\n"
    "  --check    checks, without a window, that this computer is ready for an "
    "exam:\n"
    "             the settings, the certificate authority, the proxy, the "
    "connection,\n"
    "             each of the nine tables and the database folder. Changes "
    "nothing.\n"
    "             Exit status 0 when ready, 1 otherwise.\n"
    "  --version  prints the version\n"
    "  --help     prints this text\n";

int checkComputer(int argc, char *argv[]) {
    QCoreApplication application(argc, argv);
    std::printf("Marevo %s: checking this computer in %s\n\n", MAREVO_VERSION,
                qPrintable(QDir::current().absolutePath()));
    // Flushed before the check starts its network waits, so the heading appears at once even when
    // stdout is a pipe.
    std::fflush(stdout);
    // No window and no other event loop: waiting here is the whole program.
    const auto items = QCoro::waitFor(computer_check::run(QDir::current()));
    std::fputs(computer_check::report(items).c_str(), stdout);
    // Exit status 1 when any item is not ok, including items that could not be checked.
    return computer_check::ready(items) ? 0 : 1;
}

}  // namespace

std::optional<int> answerCommandLine(int argc, char *argv[]) {
    // With no argument the option is empty and matches nothing, so the app starts.
    const std::string_view option = argc > 1 ? argv[1] : "";
    if (option == "--help" || option == "-h") {
        std::fputs(usage, stdout);
        return 0;
    }
    if (option == "--version") {
        std::printf("marevo %s\n", MAREVO_VERSION);
        return 0;
    }
    if (option == "--check") return checkComputer(argc, argv);
    return std::nullopt;
}
