#pragma once

#include "blocs/api/api_event.h"
#include "blocs/api/api_state.h"
#include "data/api/connectivity_check.h"
#include "data/repositories/class_list_repository.h"
#include "data/repositories/class_list_student_repository.h"
#include "data/repositories/exam_item_repository.h"
#include "data/repositories/exam_repository.h"
#include "data/repositories/school_period_repository.h"
#include "data/repositories/school_year_repository.h"
#include "data/repositories/student_credential_repository.h"
#include "data/repositories/student_repository.h"
#include "data/repositories/user_repository.h"
#include "platform/bloc.h"

// Copies the server's tables into the local database, once per run, in a fixed order.
class ApiBloc : public Bloc<ApiEvent, ApiState> {
public:
    // Begins the message of every failed synchronisation.
    static constexpr const char *failurePrefix = "Failed to sync from the api: ";

    ApiBloc();

    // True exactly when the connectivity host answers a HEAD / with 200. Never raises.
    QCoro::Task<bool> checkInternetConnectivity();

protected:
    QCoro::Task<> handle(ApiEvent event) override;

private:
    QCoro::Task<> synchronise();
    void emitProgress(int step, int hashed = 0, int toHash = 0);

    std::optional<connectivity_check::Failure> connectivityFailure_;  // of the last check

    UserRepository userRepository_;
    StudentRepository studentRepository_;
    ClassListStudentRepository &classListStudentRepository_;
    ClassListRepository classListRepository_;
    ExamRepository examRepository_;
    ExamItemRepository examItemRepository_;
    SchoolPeriodRepository schoolPeriodRepository_;
    SchoolYearRepository schoolYearRepository_;
    StudentCredentialRepository studentCredentialRepository_;
};
