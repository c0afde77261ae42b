/*
 * Keeps the process's single database handle and builds its schema. database() opens the file
 * lazily through Database::open and passes it two callbacks. onCreate has every DAO create its
 * table, and onUpgrade applies each change between an older schema version and the current one.
 * setDirectory moves the file and drops the cached handle, so the next call opens the file again.
 * The step to version 11 reads the pending-submission and receipt files from the folder above the
 * database's folder.
 */
#include "data/database/database_helper.h"

#include "data/database/class_list_dao.h"
#include "data/database/class_list_student_dao.h"
#include "data/database/exam_dao.h"
#include "data/database/exam_item_dao.h"
#include "data/database/exam_progress_dao.h"
#include "data/database/remembered_credentials_dao.h"
#include "data/database/responses_log_dao.h"
#include "data/database/school_period_dao.h"
#include "data/database/school_year_dao.h"
#include "data/database/student_credential_dao.h"
#include "data/database/student_dao.h"
#include "data/database/user_dao.h"
#include "data/local/pending_submissions.h"
#include "data/local/submission_receipts.h"
#include "platform/diagnostics.h"

#include <QDir>

#include <filesystem>

DatabaseHelper &DatabaseHelper::instance() {
    static DatabaseHelper helper;
    return helper;
}

void DatabaseHelper::setDirectory(const std::string &absoluteDirectory) {
    DatabaseHelper &helper = instance();
    // The old path is passed to Database::release only when a directory was set earlier; the
    // default path under the working directory is never released here.
    if (!helper.directory_.empty()) Database::release(helper.databasePath());
    helper.directory_ = absoluteDirectory;
    helper.database_.reset();
}

std::string DatabaseHelper::databasePath() const {
    // With no directory set, each call resolves against the process's current working directory at
    // that moment, giving for example /work/databases/marevo.db.
    const std::string directory = directory_.empty() ? QDir::current().absoluteFilePath("databases").toStdString()
                                                     : directory_;
    return directory + "/" + fileName;
}

std::string DatabaseHelper::profileFile(const std::string &name) const {
    // The two parent_path steps drop the file name and then the databases folder, so
    // /work/databases/marevo.db with name x gives /work/x.
    return (std::filesystem::path(databasePath()).parent_path().parent_path() / name).string();
}

QCoro::Task<std::shared_ptr<Database>> DatabaseHelper::database() {
    if (database_) co_return database_;
    auto opened = co_await initDatabase();
    database_ = opened;
    co_return opened;
}

QCoro::Task<std::shared_ptr<Database>> DatabaseHelper::initDatabase() {
    co_return co_await Database::open(databasePath(), schemaVersion, &DatabaseHelper::onCreate,
                                      &DatabaseHelper::onUpgrade);
}

void DatabaseHelper::onCreate(SqliteConnection &connection, int) {
    UserDao::instance().createTable(connection);
    StudentDao::instance().createTable(connection);
    ClassListDao::instance().createTable(connection);
    ClassListStudentsDao::instance().createTable(connection);
    ExamDao::instance().createTable(connection);
    ExamItemDao::instance().createTable(connection);
    ResponsesLogDao::instance().createTable(connection);
    SchoolPeriodDao::instance().createTable(connection);
    SchoolYearDao::instance().createTable(connection);
    StudentCredentialDao::instance().createTable(connection);
    RememberedCredentialsDao::instance().createTable(connection);
    ExamProgressDao::instance().createTable(connection);
}

void DatabaseHelper::onUpgrade(SqliteConnection &connection, int oldVersion, int) {
    // The version checks add up: a version-9 file first gets both new exam columns and then the
    // progress table, in that order.
    if (oldVersion < 10) {
        ExamDao::instance().addMinutesRemaining(connection);
        ExamDao::instance().addReopenPassword(connection);
    }
    if (oldVersion < 11) {
        ExamProgressDao::instance().createTable(connection);
        // The exam state already held in the exams rows is moved into the new table, together with
        // what the submission files beside the database show.
        ExamProgressDao::instance().moveStateFromExamRows(connection, pendingSubmissionsFound(), receiptsFound());
    }
}

// What the files beside an older database show of each student's exams. A file that
// cannot be read shows nothing: its students keep what their logged answers show.
std::vector<ExamOfStudent> DatabaseHelper::pendingSubmissionsFound() {
    try {
        return PendingSubmissions::read(instance().profileFile(PendingSubmissions::fileName));
    } catch (const std::exception &e) {
        printDiagnostic(std::string("Reading the pending submissions for the exams' progress failed: ") + e.what());
        return {};
    }
}

std::vector<ExamOfStudent> DatabaseHelper::receiptsFound() {
    // Unlike the pending submissions, nothing is caught here, so a failure reaches the upgrade.
    return SubmissionReceipts::accepted(instance().profileFile(SubmissionReceipts::fileName));
}

// Returns true when nothing was ever opened, since then no write can be pending.
bool DatabaseHelper::waitForPendingWrites(int timeoutMs) { return !database_ || database_->waitForPending(timeoutMs); }
