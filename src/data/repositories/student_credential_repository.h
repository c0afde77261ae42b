#pragma once

#include "data/api/student_credentials_api.h"
#include "data/database/student_credential_dao.h"
#include "data/repositories/fetch_and_store.h"

class StudentCredentialRepository {
public:
    StudentCredentialRepository() : studentCredentialDao_(StudentCredentialDao::instance()) {}

    QCoro::Task<std::vector<StudentCredentialModel>> fetchAndStoreStudentCredentialsLocally() {
        return fetchAndStore<StudentCredentialModel>(
            "Failed to fetch student credentials: ", [this] { return studentCredentialApi_.fetchStudentCredentials(); },
            [this](const std::vector<StudentCredentialModel> &records) { return studentCredentialDao_.insertStudentCredentials(records); });
    }

private:
    StudentCredentialDao &studentCredentialDao_;
    StudentCredentialApi studentCredentialApi_;
};
