/*
 * Builds the body of a status dialog: a centred indicator over a centred status label, with an
 * optional widget below and at most one "Close" button, which takes focus.
 */
#include "widgets/status_dialog.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
constexpr int iconSize = 48;
}

QLabel *StatusDialog::showStatus(QWidget *indicator, const QString &text, std::function<void()> onClose,
                                 QWidget *below) {
    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 8, 0, 0);
    column->setSpacing(16);
    column->addWidget(indicator, 0, Qt::AlignHCenter);
    QLabel *status = makeText(text);
    status->setAlignment(Qt::AlignCenter);
    column->addWidget(status);
    if (below) column->addWidget(below);
    setBody(body);

    // Old buttons are cleared first so that showing a new state never piles up buttons. With no
    // `onClose` the dialog has none at all.
    clearButtons();
    if (onClose) addButton("Close", std::move(onClose))->setFocus(Qt::OtherFocusReason);
    return status;
}

QLabel *StatusDialog::statusIcon(MaterialIcon icon, const char *color, const QString &name) {
    auto *label = new QLabel;
    label->setPixmap(materialIcon(icon, QColor(color)).pixmap(iconSize, iconSize));
    label->setAccessibleName(name);
    return label;
}
