// Every text of every dialog (headings, statements, field labels and hints, button
// texts) is shown whole on the smallest screen the school uses and above: nothing
// cut off at the edge of a field, a label or the window.
#include "app_style.h"
#include "blocs/exam/exam_bloc.h"
#include "blocs/exam_timer/exam_timer_bloc.h"
#include "platform/navigator.h"
#include "screens/exam_form/components/exam_time_ran_out_dialog.h"
#include "screens/exam_form/components/time_extension_dialog.h"
#include "screens/exam_list/components/declaration_dialog.h"
#include "screens/exam_list/components/reopen_dialog.h"
#include "widgets/confirm_close_dialog.h"
#include "widgets/confirm_submit_dialog.h"
#include "widgets/invalid_extension_password_dialog.h"
#include "widgets/window_blur_dialog.h"
#include "widgets/window_deactivate_dialog.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>

namespace {

// open receives the page already pushed on the navigator and must push one dialog above it.
struct DialogCase {
    const char *name;
    std::function<void(QWidget *context)> open;
};

struct ScreenSize {
    int width;
    int height;
};

// Why a text of `widget` would be cut, or empty when it is whole.
std::string cutText(const QWidget *widget, const QWidget *window) {
    // The widget's rectangle is mapped into window coordinates; any part outside the window counts
    // as cut before any text is measured.
    const QRect inWindow(widget->mapTo(window, QPoint(0, 0)), widget->size());
    if (!window->rect().contains(inWindow)) return "lies partly outside the window";
    if (const auto *edit = qobject_cast<const QLineEdit *>(widget)) {
        QStyleOptionFrame option;
        option.initFrom(edit);
        option.rect = edit->rect();
        const QMargins margins = edit->textMargins();
        // Room is the style's contents rect for the field minus its text margins and 4 more
        // pixels: a 200-pixel contents rect with 8-pixel margins on each side leaves 200 - 8 - 8 -
        // 4 = 180.
        const int room = edit->style()->subElementRect(QStyle::SE_LineEditContents, &option, edit).width() -
                         margins.left() - margins.right() - 4;
        // The field shows its label while empty and its hint once focused or filled.
        for (const QString &text : {edit->accessibleName(), edit->accessibleDescription()}) {
            // Both texts are measured against the same room, as each is shown inside the field at
            // some point; the first that overflows is reported.
            if (edit->fontMetrics().horizontalAdvance(text) > room) return "cuts \"" + text.toStdString() + "\"";
        }
    } else if (const auto *label = qobject_cast<const QLabel *>(widget); label && !label->text().isEmpty()) {
        const int room = label->contentsRect().width();
        // A wrapped label is cut when the height it needs at its width exceeds the height it was
        // given; an unwrapped one when its single-line advance exceeds its width.
        if (label->wordWrap() ? label->heightForWidth(room) > label->contentsRect().height()
                              : label->fontMetrics().horizontalAdvance(label->text()) > room) {
            return "cuts \"" + label->text().toStdString() + "\"";
        }
    } else if (const auto *button = qobject_cast<const QPushButton *>(widget)) {
        // A button is cut when the layout gave it less width than its size hint asks for.
        if (button->width() < button->sizeHint().width()) return "cuts \"" + button->text().toStdString() + "\"";
    }
    // Other widget types pass once they lie inside the window.
    return {};
}

class DialogTexts : public ::testing::TestWithParam<std::tuple<DialogCase, ScreenSize>> {};

TEST_P(DialogTexts, AreWhole) {
    const auto &[dialog, size] = GetParam();
    // The application style is applied before anything is built, so fonts and margins are those of
    // the running application.
    AppStyle::apply(*qApp);
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *navigator = new Navigator;
    layout->addWidget(navigator);
    window.resize(size.width, size.height);
    window.show();
    auto *page = new QWidget;
    navigator->push(page);
    // The dialog opens from the page and the navigator pushes it above; a top route still equal to
    // page means nothing opened.
    dialog.open(page);
    QWidget *shown = navigator->topRoute();
    ASSERT_NE(shown, page) << "the dialog did not open";
    // Processing pending events lets the layouts settle, so sizes are final before they are
    // measured.
    QCoreApplication::processEvents();

    int checked = 0;
    for (const QWidget *widget : shown->findChildren<QWidget *>()) {
        // Hidden widgets are skipped, as their text is not on screen.
        if (!widget->isVisible()) continue;
        const std::string cut = cutText(widget, &window);
        EXPECT_TRUE(cut.empty()) << widget->metaObject()->className() << " " << cut;
        ++checked;
    }
    // More than two visible children must be measured, so a dialog that shows almost nothing
    // cannot pass by default.
    EXPECT_GT(checked, 2);
}

// Only the id is set; every other field keeps its default.
ExamModel exam() {
    ExamModel e;
    e.id = 1;
    return e;
}

INSTANTIATE_TEST_SUITE_P(
    EveryDialog, DialogTexts,
    ::testing::Combine(
        ::testing::Values(
            DialogCase{"Declaration", [](QWidget *c) { showDeclarationDialog(c, exam(), std::make_shared<ExamBloc>()); }},
            DialogCase{"Reopen", [](QWidget *c) { showReopenDialog(c, exam(), std::make_shared<ExamBloc>()); }},
            DialogCase{"TimeExtension",
                       [](QWidget *c) { showTimeExtensionDialog(c, exam(), std::make_shared<ExamTimerBloc>()); }},
            DialogCase{"TimeRanOut",
                       [](QWidget *c) { showTimeRanOutDialog(c, [] {}, exam(), std::make_shared<ExamTimerBloc>()); }},
            DialogCase{"InvalidExtension", [](QWidget *c) { showInvalidExtension(c, [] {}); }},
            DialogCase{"ConfirmClose", [](QWidget *c) { showCloseDialog(c, [] {}); }},
            DialogCase{"ConfirmSubmit", [](QWidget *c) { showSubmitDialog(c, [] {}); }},
            DialogCase{"Blur", [](QWidget *c) { showBlurDialog(c); }},
            DialogCase{"Deactivate", [](QWidget *c) { showDeactivateDialog(c, [] {}); }}),
        ::testing::Values(ScreenSize{1024, 600}, ScreenSize{1280, 800}, ScreenSize{1920, 1080})),
    [](const auto &info) {
        // Names such as DeclarationAt1024x600 keep the 27 combinations of nine dialogs and three
        // sizes distinct.
        const ScreenSize size = std::get<1>(info.param);
        return std::string(std::get<0>(info.param).name) + "At" + std::to_string(size.width) + "x" +
               std::to_string(size.height);
    });

}  // namespace
