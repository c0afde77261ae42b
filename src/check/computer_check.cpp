/*
 * Runs the readiness check item by item and formats the result. run loads the settings first; if
 * they fail, every network item is recorded as not checked. Otherwise the settings are made
 * current, the HTTP overrides installed, and the certificates, proxy, connectivity and the nine
 * tables are tried in order, with the first failure marking the remaining tables not checked. The
 * database folder is inspected in either case, last. report turns the items into an aligned table
 * with a summary line, and ready is true only when every item is ok.
 */
#include "check/computer_check.h"

#include "blocs/api/api_bloc.h"
#include "data/api/class_list_api.h"
#include "data/api/class_list_students_api.h"
#include "data/api/connectivity_check.h"
#include "data/api/exam_items_api.h"
#include "data/api/exams_api.h"
#include "data/api/school_period_api.h"
#include "data/api/school_year_api.h"
#include "data/api/student_credentials_api.h"
#include "data/api/students_api.h"
#include "data/api/users_api.h"
#include "platform/exception.h"
#include "platform/http_overrides.h"
#include "platform/settings.h"

#include <QSslCertificate>
#include <QUrl>

#include <algorithm>
#include <functional>
#include <iomanip>
#include <sstream>

#include <sys/stat.h>
#include <unistd.h>

namespace computer_check {
namespace {

using Outcome = Item::Outcome;

// One table as the synchronisation fetches it: its rows are counted, then let
// go.
struct Table {
    // The item's name, both when the table is counted and when it is marked not checked.
    const char *name;
    // Passed to Exception::wrap, so a failure is worded as the synchronisation would word it.
    const char *failurePrefix;
    // Fetches the whole table and yields only its size; the records are dropped once counted.
    std::function<QCoro::Task<std::size_t>()> countRows;
};

// Builds a counter from an API class and a pointer to its fetch member: each call makes a fresh
// Api, awaits the fetch and returns the vector's size.
template <class Api, auto fetch>
std::function<QCoro::Task<std::size_t>()> rowsOf() {
    return []() -> QCoro::Task<std::size_t> { co_return (co_await (Api().*fetch)()).size(); };
}

// In the synchronisation's order.
std::vector<Table> tables() {
    // A fresh list on each call; run uses it both to mark tables not checked and to fetch them.
    return {
        {"users", UserRepository::failurePrefix, rowsOf<UsersApi, &UsersApi::fetchUsers>()},
        {"students", StudentRepository::failurePrefix, rowsOf<StudentsApi, &StudentsApi::fetchStudents>()},
        {"class_list_students", ClassListStudentRepository::failurePrefix,
         rowsOf<ClassListStudentApi, &ClassListStudentApi::fetchClassListStudents>()},
        {"class_list", ClassListRepository::failurePrefix, rowsOf<ClassListApi, &ClassListApi::fetchClassList>()},
        {"exams", ExamRepository::failurePrefix, rowsOf<ExamsApi, &ExamsApi::fetchExams>()},
        {"exam_items", ExamItemRepository::failurePrefix, rowsOf<ExamItemsApi, &ExamItemsApi::fetchExamItems>()},
        {"school_periods", SchoolPeriodRepository::failurePrefix,
         rowsOf<SchoolPeriodApi, &SchoolPeriodApi::fetchSchoolPeriods>()},
        {"school_years", SchoolYearRepository::failurePrefix, rowsOf<SchoolYearApi, &SchoolYearApi::fetchSchoolYear>()},
        {"student_credentials", StudentCredentialRepository::failurePrefix,
         rowsOf<StudentCredentialApi, &StudentCredentialApi::fetchStudentCredentials>()},
    };
}

// Splits on newlines so each settings problem becomes its own detail; a trailing newline adds no
// empty line, and empty text gives no lines.
std::vector<std::string> linesOf(const std::string &text) {
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);) lines.push_back(line);
    return lines;
}

// A load failure carries its problems as text, one detail per line; a success lists the file's
// path and then a note per unknown key, which leaves the outcome ok.
Item settingsItem(const std::variant<Settings, std::string> &settings, const QDir &workingDirectory) {
    const std::string path = workingDirectory.absoluteFilePath(Settings::fileName).toStdString();
    if (const auto *problems = std::get_if<std::string>(&settings))
        return {"settings", Outcome::failed, linesOf(*problems)};
    Item item{"settings", Outcome::ok, {path}};
    for (const std::string &key : std::get<Settings>(settings).unknownKeys) {
        item.details.push_back("note: " + key + " is not a setting Marevo reads; it is left out");
    }
    return item;
}

Item certificatesItem(const Settings &settings) {
    // An empty ca_file leaves verification to the system's store, which is not inspected here.
    if (settings.caFile.empty()) return {"certificates", Outcome::ok, {"the system's authorities (no ca_file set)"}};
    // Read as PEM only, so a file with no PEM certificate in it reads as empty and fails.
    const auto certificates = QSslCertificate::fromPath(QString::fromStdString(settings.caFile), QSsl::Pem);
    if (certificates.isEmpty()) {
        return {"certificates", Outcome::failed, {"no certificate could be read from ca_file " + settings.caFile}};
    }
    return {"certificates",
            Outcome::ok,
            {"ca_file " + settings.caFile + ": " + std::to_string(certificates.size()) + " certificate" +
             (certificates.size() == 1 ? "" : "s")}};
}

Item proxyItem(const Settings &settings) {
    // The proxy is looked up for the base URL's host, where API requests go; proxyFor may throw,
    // which becomes a failed item.
    const QString host = QUrl(QString::fromStdString(settings.baseUrl)).host();
    try {
        const auto proxy = MyHttpOverrides::proxyFor(host);
        if (!proxy) return {"proxy", Outcome::ok, {"none: Marevo connects directly"}};
        // The label credits the [server] proxy setting when it is set, https_proxy otherwise.
        const std::string source = settings.proxy.empty() ? "https_proxy" : "[server] proxy";
        return {"proxy", Outcome::ok, {proxy->name() + " (from " + source + ")"}};
    } catch (const std::exception &e) {
        return {"proxy", Outcome::failed, {e.what()}};
    }
}

// Folder and file modes as written by chmod.
std::string modeText(mode_t mode) {
    std::ostringstream text;
    // Keeps the permission and special bits and prints four octal digits: a folder mode of 040755
    // becomes 0755.
    text << std::oct << std::setw(4) << std::setfill('0') << (mode & 07777);
    return text.str();
}

// Owned by the effective user with no group or other bits: 0700 and 0600 pass, 0750 fails on its
// group bits (0750 & 077 is 050).
bool isPrivate(const struct stat &status) { return status.st_uid == ::geteuid() && (status.st_mode & 077) == 0; }

Item databaseFolderItem(const QDir &workingDirectory) {
    const std::string folder = workingDirectory.absoluteFilePath("databases").toStdString();
    struct stat status {};
    // When stat fails the folder is taken as absent, and what matters is whether its parent can be
    // written and entered to create it.
    if (::stat(folder.c_str(), &status) != 0) {
        const std::string parent = workingDirectory.absolutePath().toStdString();
        if (::access(parent.c_str(), W_OK | X_OK) != 0) {
            return {
                "database folder", Outcome::failed, {parent + " cannot be written: Marevo cannot create its database"}};
        }
        return {"database folder", Outcome::ok, {folder + " does not exist yet; Marevo creates it private (0700)"}};
    }
    if (!S_ISDIR(status.st_mode)) return {"database folder", Outcome::failed, {folder + " is not a folder"}};
    // From here each problem adds a detail and fails the item, so one run reports the folder's and
    // the file's problems together.
    Item item{"database folder", Outcome::ok, {}};
    if (::access(folder.c_str(), W_OK | X_OK) != 0) {
        item.outcome = Outcome::failed;
        item.details.push_back(folder + " cannot be written");
    }
    if (!isPrivate(status)) {
        item.outcome = Outcome::failed;
        item.details.push_back(folder + " is open to other accounts (" + modeText(status.st_mode) +
                               "); it must be 0700 and belong to the account that runs Marevo");
    }
    const std::string database = folder + "/marevo.db";
    struct stat databaseStatus {};
    // A missing database file is no failure; only an existing one must be private.
    if (::stat(database.c_str(), &databaseStatus) == 0 && !isPrivate(databaseStatus)) {
        item.outcome = Outcome::failed;
        item.details.push_back(database + " is open to other accounts (" + modeText(databaseStatus.st_mode) +
                               "); it must be 0600 and belong to the account that runs Marevo");
    }
    // Only an item with no problems gets this single summary line.
    if (item.details.empty()) item.details.push_back(folder + ": writable, private (" + modeText(status.st_mode) + ")");
    return item;
}

}  // namespace

QCoro::Task<std::vector<Item>> run(QDir workingDirectory) {
    std::vector<Item> items;
    // Loaded from the given directory, not the current one; the result is either Settings or the
    // problem text.
    const auto settings = Settings::load(workingDirectory.absoluteFilePath(Settings::fileName).toStdString());
    items.push_back(settingsItem(settings, workingDirectory));
    const auto *loaded = std::get_if<Settings>(&settings);

    // Records an item that could not be tried, with its reason as the only detail.
    const auto notChecked = [&items](const char *name, const char *why) {
        items.push_back({name, Outcome::notChecked, {why}});
    };
    // Without settings, certificates, proxy, connectivity and every table are listed as not
    // checked; the database folder is still examined below.
    if (!loaded) {
        for (const char *name : {"certificates", "proxy", "connectivity"})
            notChecked(name, "the settings cannot be read");
        for (const Table &table : tables()) notChecked(table.name, "the settings cannot be read");
    } else {
        // Made current before any request, because the API helpers and the connectivity check both
        // read Settings::current.
        Settings::setCurrent(*loaded);
        MyHttpOverrides::install(loaded->caFile, loaded->proxy);
        items.push_back(certificatesItem(*loaded));
        items.push_back(proxyItem(*loaded));

        const auto failure = co_await connectivity_check::run();
        // Gates the tables: false after a connectivity failure or the first table failure, so
        // later tables are marked not checked; if students fails, the seven tables after it read
        // "an earlier check failed".
        bool reached = !failure;
        if (failure) {
            // The raw reason comes first, then the message the synchronisation would show, built
            // the same way.
            items.push_back({"connectivity",
                             Outcome::failed,
                             {failure->reason, std::string("Marevo shows: ") + ApiBloc::failurePrefix +
                                                   errorText(Exception(connectivity_check::messageFor(*failure)))}});
        } else {
            items.push_back({"connectivity", Outcome::ok, {loaded->connectivityHost + " answered"}});
        }
        for (const Table &table : tables()) {
            if (!reached) {
                notChecked(table.name, "an earlier check failed");
                continue;
            }
            try {
                const std::size_t rows = co_await table.countRows();
                // One row reads "1 row", zero or several read "0 rows", "12 rows".
                items.push_back({table.name, Outcome::ok, {std::to_string(rows) + (rows == 1 ? " row" : " rows")}});
            } catch (const std::exception &e) {
                items.push_back({table.name,
                                 Outcome::failed,
                                 {std::string("Marevo shows: ") + ApiBloc::failurePrefix +
                                  errorText(Exception::wrap(table.failurePrefix, e))}});
                reached = false;
            }
        }
    }
    // Checked last whatever happened above, since it needs neither settings nor the network.
    items.push_back(databaseFolderItem(workingDirectory));
    co_return items;
}

std::string report(const std::vector<Item> &items) {
    std::size_t width = 0;
    // Names are padded to the longest so the outcome column lines up: class_list_students sets the
    // width to 19, so "users" gets 14 spaces after it.
    for (const Item &item : items) width = std::max(width, item.name.size());
    std::ostringstream text;
    for (const Item &item : items) {
        // Three four-character labels keep the details column aligned.
        const char *outcome = item.outcome == Outcome::ok ? "ok  " : item.outcome == Outcome::failed ? "FAIL" : "--  ";
        // An item with several details shows its name and outcome on the first line only.
        for (std::size_t line = 0; line < item.details.size(); ++line) {
            text << "  " << std::left << std::setw(static_cast<int>(width)) << (line == 0 ? item.name : "") << "  "
                 << (line == 0 ? outcome : "    ") << "  " << item.details[line] << '\n';
        }
    }
    const auto count = [&items](Outcome outcome) {
        return std::count_if(items.begin(), items.end(),
                             [outcome](const Item &item) { return item.outcome == outcome; });
    };
    const auto failed = count(Outcome::failed);
    const auto notChecked = count(Outcome::notChecked);
    // Ready only when nothing failed and nothing was skipped, matching ready below; one failure
    // and seven skipped read "Not ready: 1 check failed, 7 could not be made."
    if (failed == 0 && notChecked == 0) {
        text << "\nReady: this computer can take exams.\n";
    } else {
        text << "\nNot ready: " << failed << (failed == 1 ? " check" : " checks") << " failed";
        if (notChecked > 0) text << ", " << notChecked << " could not be made";
        text << ".\n";
    }
    return text.str();
}

// Skipped items count against readiness just like failures; an empty list counts as ready.
bool ready(const std::vector<Item> &items) {
    return std::all_of(items.begin(), items.end(), [](const Item &item) { return item.outcome == Outcome::ok; });
}

}  // namespace computer_check
