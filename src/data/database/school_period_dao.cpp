/*
 * Stores the server's school periods in `school_periods`, which uses the same columns as
 * `school_years`. Records go through the shared batch insert under the replace conflict policy,
 * and any failure is rethrown wrapped in Exception.
 */
#include "data/database/school_period_dao.h"

#include "data/database/batch_insert.h"
#include "data/database/database_helper.h"
#include "platform/exception.h"
#include "data/database/school_term_columns.h"

const TableSchema SchoolPeriodDao::schema{"school_periods", schoolTermColumns};

SchoolPeriodDao &SchoolPeriodDao::instance() {
    static SchoolPeriodDao dao;
    return dao;
}

SchoolPeriodDao::SchoolPeriodDao() : databaseHelper_(DatabaseHelper::instance()) {}

QCoro::Task<> SchoolPeriodDao::insertSchoolPeriods(RecordSource<SchoolPeriodModel> records) {
    try {
        co_await insertRecords(databaseHelper_, schema.table, ConflictPolicy::replace, std::move(records));
    } catch (const std::exception &e) {
        throw Exception::wrap("", e);
    }
}
