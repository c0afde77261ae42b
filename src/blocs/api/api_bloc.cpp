#include "blocs/api/api_bloc.h"

#include "platform/diagnostics.h"
#include "platform/http_client.h"
#include "platform/settings.h"

ApiBloc::ApiBloc() : Bloc(ApiInitialState{}), classListStudentRepository_(ClassListStudentRepository::instance()) {}

QCoro::Task<> ApiBloc::handle(ApiEvent) {
    try {
        co_await synchronise();
        emit(SyncedApiToLocalState{});
    } catch (const std::exception &e) {
        emit(SyncApiToLocalFailedState{"Failed to sync from the api: " + errorText(e)});
    }
}

QCoro::Task<> ApiBloc::synchronise() {
    emitProgress(0);
    // Settings that cannot be read say so, rather than pass for a missing connection.
    if (const auto *problem = std::get_if<std::string>(&Settings::current())) throw Exception(*problem);
    if (!co_await checkInternetConnectivity()) throw Exception("No Internet Connection.");

    emitProgress(1);
    co_await userRepository_.fetchAndStoreUsersLocally();
    emitProgress(2);
    co_await studentRepository_.fetchAndStoreStudentsLocally();
    emitProgress(3);
    co_await classListStudentRepository_.fetchAndStoreClassListStudentsLocally();
    emitProgress(4);
    co_await classListRepository_.fetchAndStoreClassListLocally();
    emitProgress(5);
    co_await examRepository_.fetchAndStoreExamsLocally([this](int hashed, int total) { emitProgress(5, hashed, total); });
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
    try {
        const Settings &settings = std::get<Settings>(Settings::current());
        HttpClient client(settings.requestTimeoutMs);
        const HttpResponse response =
            co_await client.head(QString::fromStdString("https://" + settings.connectivityHost + "/"));
        co_return response.status == 200;
    } catch (const std::exception &e) {
        printDiagnostic(std::string("Connectivity check failed: ") + e.what());
        co_return false;
    }
}
