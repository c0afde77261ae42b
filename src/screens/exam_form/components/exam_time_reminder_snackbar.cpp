/*
 * Shows the fifteen-minute reminder as a bottom message bar.
 */
#include "screens/exam_form/components/exam_time_reminder_snackbar.h"

#include "widgets/bottom_message_bar.h"

#include <chrono>

void showExamTimeReminderSnackbar(QWidget *context) {
    // The bar is created here and not kept or returned.
    new BottomMessageBar("15 minutes remaining", "Close", std::chrono::seconds(5), context);
}
