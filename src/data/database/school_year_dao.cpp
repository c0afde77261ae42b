#include "data/database/school_year_dao.h"

#include "data/database/database_helper.h"
#include "data/database/school_term_columns.h"

const TableSchema SchoolYearDao::schema{"school_years", schoolTermColumns};

SchoolYearDao &SchoolYearDao::instance() {
    static SchoolYearDao dao;
    return dao;
}

SchoolYearDao::SchoolYearDao() : databaseHelper_(DatabaseHelper::instance()) {}
