#pragma once

#include "data/models/exam_progress_model.h"
#include "platform/database.h"

#include <QCoroTask>

#include <memory>
#include <string>
#include <vector>

// Owner of the open database: opened on first use, never closed while the process runs.
class DatabaseHelper {
public:
    static constexpr int schemaVersion = 11;
    static constexpr const char *fileName = "marevo.db";

    static DatabaseHelper &instance();

    // The open database; the first call opens (creating or upgrading) the file.
    // A failed open reaches its caller, and the next call tries again.
    QCoro::Task<std::shared_ptr<Database>> database();

    // The directory of the database file, made absolute once at start. Changing it
    // forgets the open database (tools and tests that use several working directories).
    static void setDirectory(const std::string &absoluteDirectory);
    std::string databasePath() const;
    // `name` in the installation's folder, the one that holds the database's folder:
    // where the files that are not part of the database live.
    std::string profileFile(const std::string &name) const;

    // At the end of the process: waits, at most `timeoutMs`, for the writes already asked for.
    bool waitForPendingWrites(int timeoutMs);

private:
    DatabaseHelper() = default;
    QCoro::Task<std::shared_ptr<Database>> initDatabase();

    static void onCreate(SqliteConnection &connection, int newVersion);
    static void onUpgrade(SqliteConnection &connection, int oldVersion, int newVersion);
    static std::vector<ExamOfStudent> pendingSubmissionsFound();
    static std::vector<ExamOfStudent> receiptsFound();

    std::string directory_;
    std::shared_ptr<Database> database_;
};
