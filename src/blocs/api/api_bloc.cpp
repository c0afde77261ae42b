#include "blocs/api/api_bloc.h"

ApiBloc::ApiBloc() : Bloc(ApiInitialState{}) {}

QCoro::Task<> ApiBloc::handle(ApiEvent) { co_return; }
