#include "screens/exam_form/components/exam_form_item_widget.h"

#include "app_style.h"
#include "screens/exam_form/components/exam_form_buttons.h"
#include "widgets/animated_page_view.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QShortcut>
#include <QVBoxLayout>

namespace {
constexpr int headerHeight = 56;
constexpr int answerMinimumHeight = 220;
const QString answerHint = "Type your answer here";

// The answer exactly as typed. The editor's plain-text export would turn no-break
// spaces into spaces and line separators into line breaks; only its own paragraph
// separators stand for the student's line breaks.
std::string typedText(const QPlainTextEdit *field) {
    return field->document()->toRawText().replace(QChar::ParagraphSeparator, u'\n').toStdString();
}
}  // namespace

ExamFormItemWidget::ExamFormItemWidget(ExamItemModel examItem, AnimatedPageView *tabController,
                                       std::function<void()> saveResponse, std::function<void()> onSubmit,
                                       QWidget *parent)
    : QWidget(parent), examItem_(std::move(examItem)), header_(new QLabel), answer_(new QPlainTextEdit) {
    setObjectName("examFormItem");
    AppStyle::setRole(this, "page");
    auto *page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->setSpacing(0);

    auto *headerBar = new QWidget(this);
    AppStyle::setRole(headerBar, "pageHeader");
    headerBar->setFixedHeight(headerHeight);
    auto *headerRow = new QHBoxLayout(headerBar);
    headerRow->setContentsMargins(16, 0, 16, 0);
    header_->setObjectName("questionHeader");
    AppStyle::setRole(header_, "pageHeaderTitle");
    headerRow->addWidget(header_);
    page->addWidget(headerBar);

    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(16);
    auto *description = new QLabel(QString::fromStdString(examItem_.description.value_or("")));
    description->setObjectName("questionText");
    AppStyle::setRole(description, "questionText");
    description->setWordWrap(true);
    description->setTextInteractionFlags(Qt::TextSelectableByMouse);
    column->addWidget(description);

    answer_->setObjectName("answerField");
    answer_->setAccessibleName(answerHint);
    answer_->setPlaceholderText(answerHint);
    answer_->setTabChangesFocus(true);  // Tab leaves the field; Enter is a line break
    answer_->setMinimumHeight(answerMinimumHeight);
    answer_->installEventFilter(this);
    if (examItem_.response_log && examItem_.response_log->responses) {
        answer_->setPlainText(QString::fromStdString(*examItem_.response_log->responses));
    }
    connect(answer_, &QPlainTextEdit::textChanged, this, [this] {
        if (examItem_.response_log) examItem_.response_log->responses = typedText(answer_);
    });
    column->addWidget(answer_, 1);

    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setFocusPolicy(Qt::NoFocus);  // it follows the focused field; the field is the stop
    scroll->setWidget(content);
    page->addWidget(scroll, 1);

    auto *buttons = new ExamFormButtons(tabController, std::move(saveResponse), std::move(onSubmit), this);
    page->addWidget(buttons);
    // Ctrl+Enter anywhere on the page does what "Next" does.
    auto *nextKey = new QShortcut(this);
    nextKey->setKeys({QKeySequence(Qt::CTRL | Qt::Key_Return), QKeySequence(Qt::CTRL | Qt::Key_Enter)});
    nextKey->setContext(Qt::WidgetWithChildrenShortcut);
    connect(nextKey, &QShortcut::activated, buttons, &ExamFormButtons::next);

    showPosition(tabController->currentIndex());
    connect(tabController, &AnimatedPageView::currentChanged, this, &ExamFormItemWidget::showPosition);
}

// Shift+Enter would put a line separator into the answer, which the school's server
// would not show as a line break: it breaks the line as Enter does.
bool ExamFormItemWidget::eventFilter(QObject *watched, QEvent *event) {
    if (watched == answer_ && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && key->modifiers() == Qt::ShiftModifier) {
            answer_->textCursor().insertBlock();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// The header counts the selected page, which is this one once the slide ends.
void ExamFormItemWidget::showPosition(int index) {
    const QString points = examItem_.points ? QString::number(*examItem_.points) : QString();
    header_->setText(QString("Question #%1 (%2 Points) : ").arg(index + 1).arg(points));
}
