/*
 * Fetches every user record from the server through api_client::fetchRecords, which yields them as
 * UserModel records.
 */
#pragma once

#include "data/api/api_client.h"
#include "data/models/user_model.h"

// The server's `api_users` table.
class UsersApi {
public:
    static constexpr api_client::Endpoint endpoint{"//apis/api_users/get_all", "Failed to fetch users"};

    QCoro::Task<std::vector<UserModel>> fetchUsers() const { return api_client::fetchRecords<UserModel>(endpoint); }
};
