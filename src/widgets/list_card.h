#pragma once

#include "widgets/material_icon.h"

#include <QFrame>

class QHBoxLayout;
class QPushButton;
class QVBoxLayout;

// The frame of a list card, drawn with the application's card border: a header
// with a bold one-line title, an optional subtitle of up to two lines, a grey
// bookmark and any extra controls after it; a divider; lines of an icon and a
// text; and at most one raised action button at the bottom right.
class ListCard : public QFrame {
    Q_OBJECT
public:
    explicit ListCard(const QString &title, const QString &subtitle = {}, QWidget *parent = nullptr);

protected:
    // Places `control` at the end of the header, after the bookmark.
    void addHeaderControl(QWidget *control);
    void addInfoLine(MaterialIcon icon, const QString &text);
    QPushButton *setActionButton(MaterialIcon icon, const QString &text, bool enabled = true);

private:
    QHBoxLayout *header_;
    QVBoxLayout *infoLines_;
    QHBoxLayout *actionRow_;
};
