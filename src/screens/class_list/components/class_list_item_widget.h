#pragma once

#include "data/models/class_list_student_model.h"
#include "data/models/student_model.h"
#include "widgets/list_card.h"

// One class of the signed-in student: its code and name, and "View", which opens
// the class's exams as a new page.
class ClassListItemWidget : public ListCard {
    Q_OBJECT
public:
    ClassListItemWidget(ClassListStudentModel classListStudent, StudentModel student, QWidget *parent = nullptr);

private:
    void openExamList();

    ClassListStudentModel classListStudent_;
    StudentModel student_;
};
