#include "data/database/remembered_credentials_dao.h"

#include "data/database/database_helper.h"

namespace {
constexpr Column columns[] = {
    {"id", "INTEGER PRIMARY KEY"},
    {"username", "TEXT"},
    {"password", "TEXT"},
};
}  // namespace

const TableSchema RememberedCredentialsDao::schema{"remembered_credentials", columns};

RememberedCredentialsDao &RememberedCredentialsDao::instance() {
    static RememberedCredentialsDao dao;
    return dao;
}

RememberedCredentialsDao::RememberedCredentialsDao() : databaseHelper_(DatabaseHelper::instance()) {}
