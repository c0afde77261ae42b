/*
 * Handles the run's one sync request. It checks the settings and the connection, then fetches nine
 * tables into the local database in a fixed order, emitting a progress state before each step, and
 * then delivers the pending submissions again. An exception from any step ends the run with a
 * failure state whose message begins with failurePrefix, and the steps already done are not
 * undone.
 */
#include "blocs/api/api_bloc.h"

#include "data/repositories/submission_delivery.h"
#include "platform/diagnostics.h"
#include "platform/settings.h"

// The class-list-student repository is the shared instance, held by reference; the other
// repositories are members owned by this bloc.
ApiBloc::ApiBloc() : Bloc(ApiInitialState{}), classListStudentRepository_(ClassListStudentRepository::instance()) {}

QCoro::Task<> ApiBloc::handle(ApiEvent) {
    try {
        co_await synchronise();
        const auto delivery = co_await SubmissionDelivery::instance().deliverPending();
        emit(SyncedApiToLocalState{delivery.delivered, delivery.waiting});
    } catch (const std::exception &e) {
        emit(SyncApiToLocalFailedState{failurePrefix + errorText(e)});
    }
}

QCoro::Task<> ApiBloc::synchronise() {
    emitProgress(0);
    // Settings that cannot be read say so, rather than pass for a missing connection.
    if (const auto *problem = std::get_if<std::string>(&Settings::current())) throw Exception(*problem);
    // A false result means checkInternetConnectivity has stored a failure, so the dereference has
    // a value to read.
    if (!co_await checkInternetConnectivity()) throw Exception(connectivity_check::messageFor(*connectivityFailure_));

    emitProgress(1);
    co_await userRepository_.fetchAndStoreUsersLocally();
    emitProgress(2);
    co_await studentRepository_.fetchAndStoreStudentsLocally();
    emitProgress(3);
    co_await classListStudentRepository_.fetchAndStoreClassListStudentsLocally();
    emitProgress(4);
    co_await classListRepository_.fetchAndStoreClassListLocally();
    emitProgress(5);
    co_await examRepository_.fetchAndStoreExamsLocally(
        [this](int hashed, int total) { emitProgress(5, hashed, total); });
    emitProgress(6);
    co_await examItemRepository_.fetchAndStoreExamItemsLocally();
    emitProgress(7);
    co_await schoolPeriodRepository_.fetchAndStoreSchoolPeriodsLocally();
    emitProgress(8);
    co_await schoolYearRepository_.fetchAndStoreSchoolYearsLocally();
    emitProgress(9);
    co_await studentCredentialRepository_.fetchAndStoreStudentCredentialsLocally();
}

void ApiBloc::emitProgress(int step, int hashed, int toHash) { emit(SyncingApiToLocalState{step, hashed, toHash}); }

QCoro::Task<bool> ApiBloc::checkInternetConnectivity() {
    // The failure is kept so that synchronise can word its error from it.
    connectivityFailure_ = co_await connectivity_check::run();
    if (connectivityFailure_) printDiagnostic("Connectivity check failed: " + connectivityFailure_->reason);
    co_return !connectivityFailure_;
}
