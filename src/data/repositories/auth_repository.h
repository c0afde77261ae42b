#pragma once

class DatabaseHelper;

// Verifies a username and password against the local user table.
class AuthRepository {
public:
    explicit AuthRepository(DatabaseHelper &databaseHelper) : databaseHelper_(databaseHelper) {}

private:
    DatabaseHelper &databaseHelper_;
};
