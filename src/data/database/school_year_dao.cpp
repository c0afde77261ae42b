/*
 * Stores the server's school years in `school_years`, whose column list `school_periods` shares.
 * Records pass through the shared batch insert under the replace conflict policy, and any failure
 * is rethrown wrapped in Exception.
 */
#include "data/database/school_year_dao.h"

#include "data/database/batch_insert.h"
#include "data/database/database_helper.h"
#include "platform/exception.h"
#include "data/database/school_term_columns.h"

const TableSchema SchoolYearDao::schema{"school_years", schoolTermColumns};

SchoolYearDao &SchoolYearDao::instance() {
    static SchoolYearDao dao;
    return dao;
}

SchoolYearDao::SchoolYearDao() : databaseHelper_(DatabaseHelper::instance()) {}

QCoro::Task<> SchoolYearDao::insertSchoolYears(RecordSource<SchoolYearModel> records) {
    try {
        co_await insertRecords(databaseHelper_, schema.table, ConflictPolicy::replace, std::move(records));
    } catch (const std::exception &e) {
        throw Exception::wrap("", e);
    }
}
