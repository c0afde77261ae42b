#pragma once

class QWidget;

// Shows "15 minutes remaining" along the bottom of the page `context` for five
// seconds; its "Close" hides it at once.
void showExamTimeReminderSnackbar(QWidget *context);
