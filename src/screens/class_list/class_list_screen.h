#pragma once

#include "blocs/class_list_student/class_list_student_state.h"
#include "data/models/student_model.h"
#include "widgets/scaffold.h"

// The signed-in student's classes, as the application's class-list component reads
// them: a placeholder while it reads, then a card per class. It never asks for a read.
class ClassListScreen : public Scaffold {
    Q_OBJECT
public:
    explicit ClassListScreen(StudentModel student, QWidget *parent = nullptr);

    const StudentModel &student() const { return student_; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void render(const ClassListStudentState &state);

    StudentModel student_;
    bool listening_ = false;
};
