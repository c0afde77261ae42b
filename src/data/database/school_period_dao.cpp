#include "data/database/school_period_dao.h"

#include "data/database/database_helper.h"
#include "data/database/school_term_columns.h"

const TableSchema SchoolPeriodDao::schema{"school_periods", schoolTermColumns};

SchoolPeriodDao &SchoolPeriodDao::instance() {
    static SchoolPeriodDao dao;
    return dao;
}

SchoolPeriodDao::SchoolPeriodDao() : databaseHelper_(DatabaseHelper::instance()) {}
