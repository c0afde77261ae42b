#pragma once

#include "data/api/student_credentials_api.h"
#include "data/database/student_credential_dao.h"
#include "data/repositories/fetch_and_store.h"

class StudentCredentialRepository {
public:
    // What a failed fetch or store of this table is reported with, before the failure itself.
    static constexpr const char *failurePrefix = "Failed to fetch student credentials: ";

    StudentCredentialRepository() : studentCredentialDao_(StudentCredentialDao::instance()) {}

    QCoro::Task<> fetchAndStoreStudentCredentialsLocally() {
        return fetchAndStoreAsRead<StudentCredentialModel>(
            failurePrefix, StudentCredentialApi::endpoint,
            [this](RecordSource<StudentCredentialModel> records) {
                return studentCredentialDao_.insertStudentCredentials(std::move(records));
            });
    }

private:
    StudentCredentialDao &studentCredentialDao_;
};
