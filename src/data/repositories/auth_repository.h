#pragma once

#include "data/models/user_model.h"

#include <QCoroTask>

#include <optional>
#include <string>

class DatabaseHelper;

// Verifies a username and password against the local user table.
class AuthRepository {
public:
    explicit AuthRepository(DatabaseHelper &databaseHelper) : databaseHelper_(databaseHelper) {}

    // The signed-in user with its student, or nullopt when no user has `username`, the
    // password does not match, or the account may no longer sign in. Throws for any
    // other failure.
    QCoro::Task<std::optional<UserModel>> loginUser(std::string username, std::string password);

private:
    DatabaseHelper &databaseHelper_;
};
