#pragma once

#include <QAbstractButton>
#include <QLabel>
#include <QTest>
#include <QWidget>

// Looks widgets up the way a user sees them: by what they say, among those visible.
namespace widget_finders {

template <class T = QWidget>
T *byName(const QWidget *root, const QString &accessibleName) {
    for (T *w : root->findChildren<T *>()) {
        if (w->accessibleName() == accessibleName && w->isVisible()) return w;
    }
    return nullptr;
}

inline QAbstractButton *button(const QWidget *root, const QString &text) {
    for (QAbstractButton *b : root->findChildren<QAbstractButton *>()) {
        if (b->text() == text && b->isVisible()) return b;
    }
    return nullptr;
}

inline QStringList buttonTexts(const QWidget *root) {
    QStringList texts;
    for (QAbstractButton *b : root->findChildren<QAbstractButton *>()) {
        if (b->isVisible()) texts << b->text();
    }
    return texts;
}

inline QStringList labelTexts(const QWidget *root) {
    QStringList texts;
    for (QLabel *l : root->findChildren<QLabel *>()) {
        if (l->isVisible() && !l->text().isEmpty()) texts << l->text();
    }
    return texts;
}

// A click at the top-left corner of `area` (a navigator), beside any centred dialog.
inline void clickBeside(QWidget *area) {
    const QPoint point(2, 2);
    QWidget *target = area->childAt(point);
    QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(area, point));
}

}  // namespace widget_finders
