#pragma once

#include "data/api/users_api.h"
#include "data/database/user_dao.h"
#include "data/repositories/fetch_and_store.h"

class UserRepository {
public:
    UserRepository() : userDao_(UserDao::instance()) {}

    QCoro::Task<std::vector<UserModel>> fetchAndStoreUsersLocally() {
        return fetchAndStore<UserModel>(
            "Failed to fetch users: ", [this] { return usersApi_.fetchUsers(); },
            [this](const std::vector<UserModel> &records) { return userDao_.insertUsers(records); });
    }

private:
    UserDao &userDao_;
    UsersApi usersApi_;
};
