#pragma once

class QString;
class QWidget;

// Opens a dialog with `title`, `message` and an "OK" button over the page of
// `context`; "OK" or a click beside it closes it. Returns at once.
void showMessageDialog(QWidget *context, const QString &title, const QString &message);
