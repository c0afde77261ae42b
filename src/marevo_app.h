#pragma once

#include "blocs/api/api_bloc.h"
#include "blocs/auth/auth_bloc.h"
#include "blocs/class_list_student/class_list_student_bloc.h"

#include <QWidget>

#include <memory>

class Navigator;

// The root of the user interface: provides the three components that live for the
// whole run to every screen below it, and opens the login screen as route "/".
class MarevoApp : public QWidget {
    Q_OBJECT
public:
    MarevoApp(std::shared_ptr<AuthBloc> authBloc, std::shared_ptr<ApiBloc> apiBloc,
              std::shared_ptr<ClassListStudentBloc> classListStudentBloc, QWidget *parent = nullptr);

    // The root above `widget`, or null.
    static MarevoApp *of(const QWidget *widget);

    const std::shared_ptr<AuthBloc> authBloc;
    const std::shared_ptr<ApiBloc> apiBloc;
    const std::shared_ptr<ClassListStudentBloc> classListStudentBloc;

    Navigator *navigator() const { return navigator_; }

private:
    Navigator *navigator_;
};
