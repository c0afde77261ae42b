#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

// The application's failure: a message whose text form is "Exception: " + message.
// A layer that wraps a failure raises a new one whose message is its own prefix
// followed by the caught failure's text form, so messages nest.
class Exception : public std::exception {
public:
    explicit Exception(std::string message);

    const std::string &message() const noexcept { return message_; }
    const char *what() const noexcept override { return text_.c_str(); }

    // A new failure carrying `caught`: its message is `prefix` + the caught text form.
    static Exception wrap(std::string_view prefix, const std::exception &caught);

private:
    std::string message_;
    std::string text_;
};

// A value that should have been a number, a date or similar could not be read.
class FormatError : public std::runtime_error {
public:
    explicit FormatError(const std::string &detail) : std::runtime_error("FormatException: " + detail) {}
};

// A value of the wrong kind (a number where text belongs, an object where a list belongs).
class TypeError : public std::runtime_error {
public:
    explicit TypeError(const std::string &detail) : std::runtime_error("TypeError: " + detail) {}
};

// The text form of any failure, as shown to the user.
inline std::string errorText(const std::exception &e) { return e.what(); }
