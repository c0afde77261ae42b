#pragma once

#include "data/database/database_helper.h"

#include <QDir>
#include <QTemporaryDir>

#include <string>

namespace test_support {

// A fresh working directory whose `databases/` holds the database of the test.
class TempWorkdir {
public:
    TempWorkdir() { DatabaseHelper::setDirectory(databasesDir()); }
    ~TempWorkdir() { DatabaseHelper::setDirectory(std::string()); }

    std::string path() const { return dir_.path().toStdString(); }
    std::string databasesDir() const { return dir_.filePath("databases").toStdString(); }
    std::string databaseFile() const { return databasesDir() + "/marevo.db"; }

private:
    QTemporaryDir dir_;
};

}  // namespace test_support
