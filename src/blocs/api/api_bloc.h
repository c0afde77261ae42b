#pragma once

#include "blocs/api/api_event.h"
#include "blocs/api/api_state.h"
#include "platform/bloc.h"

// Copies the server's tables into the local database, once per run.
class ApiBloc : public Bloc<ApiEvent, ApiState> {
public:
    ApiBloc();

protected:
    QCoro::Task<> handle(ApiEvent event) override;
};
