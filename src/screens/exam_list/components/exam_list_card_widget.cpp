#include "screens/exam_list/components/exam_list_card_widget.h"

#include "app_style.h"
#include "platform/date_time.h"
#include "screens/exam_list/components/declaration_dialog.h"
#include "screens/exam_list/components/reopen_dialog.h"
#include "widgets/resubmitting_response_dialog.h"

#include <QMenu>
#include <QPushButton>

namespace {

struct Timing {
    bool inWindow = false;
    bool afterEnd = false;
};

// Both bounds count as inside. A date that is absent or unreadable puts the exam
// outside its window and never past its end.
Timing timing(const ExamModel &exam, const QDateTime &now) {
    const std::optional<QDateTime> start = exam.start_date_time ? parseDateTime(*exam.start_date_time) : std::nullopt;
    const std::optional<QDateTime> end = exam.studentEnd();
    return {start && end && *start <= now && now <= *end, end && now > *end};
}

// An exam without a term is named by its id.
QString title(const ExamModel &exam) {
    return exam.term ? QString::fromStdString(*exam.term) : QString("Exam %1").arg(exam.id);
}

// An item without points counts for none.
std::int64_t totalPoints(const ExamModel &exam) {
    std::int64_t sum = 0;
    for (const ExamItemModel &item : exam.exam_items) sum += item.points.value_or(0);
    return sum;
}

QString timeLimit(const ExamModel &exam) {
    return exam.time_limit ? QString("Time Limit: %1 Minutes").arg(*exam.time_limit) : QString("Time Limit: Not set");
}

}  // namespace

ExamListCardWidget::ExamListCardWidget(ExamModel exam, std::shared_ptr<ExamBloc> examBloc, std::int64_t userId,
                                       QWidget *parent)
    : ListCard(title(exam), {}, parent), exam_(std::move(exam)), examBloc_(std::move(examBloc)), userId_(userId) {
    setObjectName("examListCard");
    const Timing when = timing(exam_, Clock::now());
    // The signed-in student's own state: another student's work on this computer shows nothing here.
    const ExamProgressModel &progress = exam_.progress;
    const bool closed = progress.taken();

    if (when.afterEnd || closed) addMenu();
    addInfoLine(MaterialIcon::ListBulleted, QString("Items: %1").arg(exam_.exam_items.size()));
    addInfoLine(MaterialIcon::Star, QString("Points: %1").arg(totalPoints(exam_)));
    addInfoLine(MaterialIcon::Schedule, timeLimit(exam_));

    if (!when.inWindow) return;
    if (!closed) {
        connect(setActionButton(MaterialIcon::Visibility, "Start Exam"), &QPushButton::clicked, this,
                [this] { showDeclarationDialog(this, exam_, examBloc_); });
    } else if (progress.submitted()) {
        setActionButton(MaterialIcon::Check, "Submitted", false);
    } else if (progress.answers_logged) {
        // Only the student's own saved answers are ever sent again.
        connect(setActionButton(MaterialIcon::Send, "Resubmit"), &QPushButton::clicked, this,
                &ExamListCardWidget::resubmit);
    }
}

// A popup menu, opened without a nested event loop. Popups are part of the
// application, so opening one does not make the application inactive.
void ExamListCardWidget::addMenu() {
    // A push button, so that Enter opens the menu as Space does.
    auto *more = new QPushButton(this);
    more->setObjectName("moreButton");
    AppStyle::setRole(more, "iconButton");
    more->setIcon(materialIcon(MaterialIcon::MoreVert, QColor(AppStyle::iconColor)));
    more->setIconSize(QSize(20, 20));
    more->setToolTip("More");
    more->setAccessibleName("More");
    more->setCursor(Qt::PointingHandCursor);
    more->setAutoDefault(true);
    addHeaderControl(more);

    menu_ = new QMenu(this);
    QAction *reopen = menu_->addAction("Reopen Exam");
    connect(reopen, &QAction::triggered, this, [this] { showReopenDialog(this, exam_, examBloc_); });
    connect(more, &QPushButton::clicked, this, [this, more, reopen] {
        menu_->popup(more->mapToGlobal(QPoint(0, more->height())));
        menu_->setActiveAction(reopen);  // Enter chooses it at once from the keyboard
    });
}

void ExamListCardWidget::resubmit() {
    resubmitBloc_->add(ExamResubmit{exam_.id, userId_});
    reSubmittingResponseDialog(this, resubmitBloc_);
}
