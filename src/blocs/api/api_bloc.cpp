#include "blocs/api/api_bloc.h"

#include "data/repositories/submission_delivery.h"
#include "platform/diagnostics.h"
#include "platform/settings.h"

#include <QThreadPool>

namespace {

// The records a step returns are freed off the window's thread: freeing a large
// school's table takes longer than a frame. (Their large blocks go straight back to the
// system, see the allocator settings at start; trimming the heaps instead would hold
// the window thread's allocator for as long as the trim takes.)
template <class Records>
void releaseInBackground(Records records) {
    QThreadPool::globalInstance()->start([records = std::move(records)]() mutable {
        [[maybe_unused]] Records released = std::move(records);
    });
}

}  // namespace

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
    if (!co_await checkInternetConnectivity()) throw Exception(connectivity_check::messageFor(*connectivityFailure_));

    emitProgress(1);
    releaseInBackground(co_await userRepository_.fetchAndStoreUsersLocally());
    emitProgress(2);
    releaseInBackground(co_await studentRepository_.fetchAndStoreStudentsLocally());
    emitProgress(3);
    releaseInBackground(co_await classListStudentRepository_.fetchAndStoreClassListStudentsLocally());
    emitProgress(4);
    releaseInBackground(co_await classListRepository_.fetchAndStoreClassListLocally());
    emitProgress(5);
    releaseInBackground(co_await examRepository_.fetchAndStoreExamsLocally(
        [this](int hashed, int total) { emitProgress(5, hashed, total); }));
    emitProgress(6);
    releaseInBackground(co_await examItemRepository_.fetchAndStoreExamItemsLocally());
    emitProgress(7);
    releaseInBackground(co_await schoolPeriodRepository_.fetchAndStoreSchoolPeriodsLocally());
    emitProgress(8);
    releaseInBackground(co_await schoolYearRepository_.fetchAndStoreSchoolYearsLocally());
    emitProgress(9);
    releaseInBackground(co_await studentCredentialRepository_.fetchAndStoreStudentCredentialsLocally());
}

void ApiBloc::emitProgress(int step, int hashed, int toHash) { emit(SyncingApiToLocalState{step, hashed, toHash}); }

QCoro::Task<bool> ApiBloc::checkInternetConnectivity() {
    connectivityFailure_ = co_await connectivity_check::run();
    if (connectivityFailure_) printDiagnostic("Connectivity check failed: " + connectivityFailure_->reason);
    co_return !connectivityFailure_;
}
