#pragma once

#include "data/models/student_model.h"

#include <QWidget>

// The signed-in student's classes.
class ClassListScreen : public QWidget {
    Q_OBJECT
public:
    explicit ClassListScreen(StudentModel student, QWidget *parent = nullptr);

    const StudentModel &student() const { return student_; }

private:
    StudentModel student_;
};
