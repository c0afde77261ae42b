#pragma once

#include <QWidget>

class AppBarWidget;
class QVBoxLayout;

// A page: the shared app bar above a body that the page replaces as its state changes.
class Scaffold : public QWidget {
    Q_OBJECT
public:
    Scaffold(const QString &title, bool showBackButton, QWidget *parent = nullptr);

protected:
    // Replaces the body; the previous one goes at once from view and is deleted later,
    // since the event being handled may come from inside it.
    void setBody(QWidget *body);

private:
    QVBoxLayout *layout_;
    QWidget *body_ = nullptr;
};
