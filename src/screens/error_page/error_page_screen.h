#pragma once

#include <QWidget>

// A full-page error: an error icon, a title, the detail, and "Go Back", which
// closes the innermost route holding the page (the page itself when it was
// opened as a page, otherwise the page whose body it is).
class ErrorPage : public QWidget {
    Q_OBJECT
public:
    ErrorPage(const QString &title, const QString &message, QWidget *parent = nullptr);
};
