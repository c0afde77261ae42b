/*
 * Builds the password dialog that asks to extend an exam's time. It also sizes that dialog from
 * the window rather than from its texts. "Extend" sends the typed password to the exam timer and
 * closes the dialog at once. The timer's verdict comes back to the form screen as a state; a wrong
 * password arrives there as an extend error.
 */
#include "screens/exam_form/components/time_extension_dialog.h"

#include "platform/navigator.h"
#include "platform/window_control.h"
#include "widgets/input_field_widget.h"

#include <algorithm>

namespace {
constexpr double widthShare = 0.4;
}

TimeExtensionDialog::TimeExtensionDialog(ExamModel exam, std::shared_ptr<ExamTimerBloc> examTimerBloc,
                                         QWidget *parent)
    : AccessDialog("Exam Time Extension",
                   {"Declaration: (Statement placed before the entry of details for OR/Permit No.)",
                    "I hereby attest to the truthfulness of the details I am stating herein. Any false statement or "
                    "misrepresentation shall be dealt with accordingly and may be a ground for a disciplinary action"},
                   parent) {
    setObjectName("timeExtensionDialog");
    // Removes any maximum width set before, so the width from sizeHint can be used in full.
    setMaximumWidth(QWIDGETSIZE_MAX);
    InputFieldWidget *password = addField("Exam Extension password", "Please Input the Exam Extension Password",
                                          MaterialIcon::Lock, true);
    addButtons(
        "Close", [] { WindowControl::instance().close(); }, "Extend",
        [this, password, exam = std::move(exam), examTimerBloc = std::move(examTimerBloc)] {
            // The password goes to the timer unchecked. The dialog closes right after, whether or
            // not the password turns out to be right.
            examTimerBloc->add(ExamTimerExtend{exam, password->text().toStdString()});
            if (auto *navigator = Navigator::of(this)) navigator->close(this);
        });
}

// 40 % of the window's width, however long the texts are.
QSize TimeExtensionDialog::sizeHint() const {
    // The width is 40 % of the top-level window, but never less than the minimum hint. For
    // example, a 1200 px window gives 480, and a minimum hint of 520 raises that to 520.
    const int width = std::max(minimumSizeHint().width(), static_cast<int>(window()->width() * widthShare));
    const int height = heightForWidth(width);
    // heightForWidth returns a negative value when the layout does not trade height for width; the
    // base class's height is then used.
    return {width, height >= 0 ? height : AccessDialog::sizeHint().height()};
}

void showTimeExtensionDialog(QWidget *context, const ExamModel &exam,
                             const std::shared_ptr<ExamTimerBloc> &examTimerBloc) {
    // If `context` has no navigator, no dialog is shown.
    if (auto *navigator = Navigator::of(context)) {
        navigator->showDialog(new TimeExtensionDialog(exam, examTimerBloc), false);
    }
}
