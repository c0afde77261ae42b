#pragma once

#include "data/api/users_api.h"
#include "data/database/user_dao.h"
#include "data/repositories/fetch_and_store.h"

class UserRepository {
public:
    // What a failed fetch or store of this table is reported with, before the failure itself.
    static constexpr const char *failurePrefix = "Failed to fetch users: ";

    UserRepository() : userDao_(UserDao::instance()) {}

    QCoro::Task<> fetchAndStoreUsersLocally() {
        return fetchAndStoreAsRead<UserModel>(
            failurePrefix, UsersApi::endpoint,
            [this](RecordSource<UserModel> records) { return userDao_.insertUsers(std::move(records)); });
    }

private:
    UserDao &userDao_;
};
