#include "screens/class_list/class_list_screen.h"

#include "app_style.h"
#include "widgets/appbar_widget.h"

#include <QVBoxLayout>

ClassListScreen::ClassListScreen(StudentModel student, QWidget *parent) : QWidget(parent), student_(std::move(student)) {
    setObjectName("classListScreen");
    AppStyle::setRole(this, "page");
    auto *page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->addWidget(new AppBarWidget("C L A S S  L I S T", false, this));
    page->addStretch(1);
}
