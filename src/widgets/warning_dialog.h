#pragma once

#include "widgets/dialog_frame.h"

// An alert that warns: a red warning icon with the heading in red and bold, a bold
// statement under it, then an optional detail line. The Navigator shows it so
// that a click beside it does not close it.
class WarningDialog : public DialogFrame {
    Q_OBJECT
public:
    WarningDialog(const QString &heading, const QString &statement, QWidget *parent = nullptr);

protected:
    // Puts `detail` under the statement.
    void setDetail(QWidget *detail);
    void setDetailText(const QString &text);

private:
    QWidget *column_;
};
