#pragma once

#include "platform/data_protection.h"

#include <QTemporaryDir>

#include <string>

namespace test_support {

// Points data protection at a fresh key directory for the test's lifetime, so tests
// neither read nor create the real user's key. `use(other)` stands in for another user.
class TempKeyDirectory {
public:
    TempKeyDirectory() { use(path()); }
    ~TempKeyDirectory() { data_protection::setKeyDirectory(std::string()); }

    std::string path() const { return dir_.filePath("keys").toStdString(); }
    static void use(const std::string &directory) { data_protection::setKeyDirectory(directory); }

private:
    QTemporaryDir dir_;
};

}  // namespace test_support
