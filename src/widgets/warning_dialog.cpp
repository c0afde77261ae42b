/*
 * Lays out a warning alert's body as a single column widget: the bold statement first, then each
 * detail passed to `setDetail`, appended in call order.
 */
#include "widgets/warning_dialog.h"

#include "app_style.h"
#include "widgets/material_icon.h"

#include <QLabel>
#include <QVBoxLayout>

WarningDialog::WarningDialog(const QString &heading, const QString &statement, QWidget *parent)
    : DialogFrame(heading, materialIcon(MaterialIcon::Warning, QColor(AppStyle::errorColor)), parent),
      column_(new QWidget) {
    setProperty("tone", "warning");
    auto *column = new QVBoxLayout(column_);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    QLabel *bold = makeText(statement);
    bold->setObjectName("warningStatement");
    AppStyle::setRole(bold, "bold");
    column->addWidget(bold);
    setBody(column_);
}

void WarningDialog::setDetail(QWidget *detail) {
    // The detail becomes a child of the column, so it lives and dies with the body. Each call adds
    // one more row under the statement.
    detail->setParent(column_);
    column_->layout()->addWidget(detail);
}

void WarningDialog::setDetailText(const QString &text) { setDetail(makeText(text)); }
