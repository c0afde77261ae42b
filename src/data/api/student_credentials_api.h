/*
 * Fetches every student credential record from the server by handing api_client::fetchRecords the
 * endpoint's path and its failure message.
 */
#pragma once

#include "data/api/api_client.h"
#include "data/models/student_credential_model.h"

// The server's `api_student_credentials` table.
class StudentCredentialApi {
public:
    static constexpr api_client::Endpoint endpoint{"//apis/api_student_credentials/get_all", "Failed to fetch student credentials"};

    QCoro::Task<std::vector<StudentCredentialModel>> fetchStudentCredentials() const { return api_client::fetchRecords<StudentCredentialModel>(endpoint); }
};
