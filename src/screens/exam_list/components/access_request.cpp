/*
 * Lets a dialog send one access request at a time to the exam bloc. A shared flag stays set until
 * the bloc answers with granted or denied.
 */
#include "screens/exam_list/components/access_request.h"

AccessRequest::AccessRequest(QObject *dialog, std::shared_ptr<ExamBloc> examBloc) : examBloc_(std::move(examBloc)) {
    // The listener holds its own copy of the flag pointer, so the flag outlives any copy of the
    // request. Any other state leaves requests blocked.
    examBloc_->listen(dialog, [deciding = deciding_](const ExamState &state) {
        if (std::holds_alternative<ExamAccessGrantedState>(state) || std::holds_alternative<ExamAccessDeniedState>(state)) {
            *deciding = false;
        }
    });
}

void AccessRequest::send(ExamEvent event) {
    // While a request is being decided, further sends are dropped.
    if (*deciding_) return;
    *deciding_ = true;
    examBloc_->add(std::move(event));
}
