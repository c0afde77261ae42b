/*
 * Lists the nine tables a synchronisation copies, in one fixed order, pairing each API endpoint
 * with the database schema its rows go into and saying whether already stored rows are kept. The
 * array is built once, on the first call, as a function-local static and is returned by reference.
 * Callers can therefore index it by position and keep pointers to its entries for the life of the
 * program.
 */
#pragma once

#include "data/api/class_list_api.h"
#include "data/api/class_list_students_api.h"
#include "data/api/exam_items_api.h"
#include "data/api/exams_api.h"
#include "data/api/school_period_api.h"
#include "data/api/school_year_api.h"
#include "data/api/student_credentials_api.h"
#include "data/api/students_api.h"
#include "data/api/users_api.h"
#include "data/database/class_list_dao.h"
#include "data/database/class_list_student_dao.h"
#include "data/database/exam_dao.h"
#include "data/database/exam_item_dao.h"
#include "data/database/school_period_dao.h"
#include "data/database/school_year_dao.h"
#include "data/database/student_credential_dao.h"
#include "data/database/student_dao.h"
#include "data/database/user_dao.h"

#include <array>

// The nine tables a synchronisation copies: where each comes from and where it goes.
struct SyncedTable {
    api_client::Endpoint endpoint;
    const TableSchema *schema;
    bool keepsStoredRows;  // a row already stored is left as it is (exams)
};

// TableBodies pairs the body it fetched at position i with entry i, so reordering entries changes
// which schema each body is read against.
inline const std::array<SyncedTable, 9> &syncedTables() {
    static const std::array<SyncedTable, 9> tables{{
        {UsersApi::endpoint, &UserDao::schema, false},
        {StudentsApi::endpoint, &StudentDao::schema, false},
        {ClassListStudentApi::endpoint, &ClassListStudentsDao::schema, false},
        {ClassListApi::endpoint, &ClassListDao::schema, false},
        {ExamsApi::endpoint, &ExamDao::schema, true},
        {ExamItemsApi::endpoint, &ExamItemDao::schema, false},
        {SchoolPeriodApi::endpoint, &SchoolPeriodDao::schema, false},
        {SchoolYearApi::endpoint, &SchoolYearDao::schema, false},
        {StudentCredentialApi::endpoint, &StudentCredentialDao::schema, false},
    }};
    return tables;
}
