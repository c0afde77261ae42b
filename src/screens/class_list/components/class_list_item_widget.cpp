#include "screens/class_list/components/class_list_item_widget.h"

#include "blocs/exam/exam_bloc.h"
#include "platform/navigator.h"
#include "screens/exam_list/exam_list_screen.h"

#include <QPushButton>

namespace {

// A class that is missing or deleted comes as an empty record: the card then names
// the class by its id and says that it is not available, rather than showing blanks.
bool classIsMissing(const ClassListStudentModel &record) { return !record.class_list || !record.class_list->id; }

QString title(const ClassListStudentModel &record) {
    if (classIsMissing(record)) return QString("Class %1").arg(record.class_list_id.value_or(0));
    return QString::fromStdString(record.class_list->code.value_or(""));
}

QString subtitle(const ClassListStudentModel &record) {
    if (classIsMissing(record)) return "Class not available";
    return QString::fromStdString(record.class_list->name.value_or(""));
}

}  // namespace

ClassListItemWidget::ClassListItemWidget(ClassListStudentModel classListStudent, StudentModel student, QWidget *parent)
    : ListCard(title(classListStudent), subtitle(classListStudent), parent),
      classListStudent_(std::move(classListStudent)),
      student_(std::move(student)) {
    setObjectName("classListItem");
    addInfoLine(MaterialIcon::Assignment, QString("Exams: %1").arg(classListStudent_.exam_count));
    QPushButton *view = setActionButton(MaterialIcon::Visibility, "View");
    connect(view, &QPushButton::clicked, this, &ClassListItemWidget::openExamList);
}

void ClassListItemWidget::openExamList() {
    auto *navigator = Navigator::of(this);
    if (!navigator) return;
    // The exams belong to the signed-in user, whose id is `user_id`, not the student record's id.
    navigator->push(new ExamListScreen(classListStudent_.class_list_id.value_or(0), student_.user_id,
                                       std::make_shared<ExamBloc>()));
}
