#include "app_style.h"

#include <QApplication>
#include <QPalette>
#include <QStyle>
#include <QWidget>

namespace {

// Material's light scheme around the primary blue. Sizes are logical pixels so
// they look the same on every screen scale.
constexpr char sheet[] = R"(
QWidget { font-size: 14px; color: #1F1F1F; }
/* The sheet draws its own focus rings; the style's dotted ones would double them. */
QPushButton, QToolButton, QCheckBox { outline: none; }

*[role="page"] { background-color: #FAFAFA; }
*[role="appBar"] { background-color: #FFFFFF; border-bottom: 1px solid #E0E0E0; }
*[role="card"] { background-color: #FFFFFF; border-radius: 12px; }

QLabel[role="appBarTitle"] { font-size: 22px; }
QLabel[role="dialogTitle"] { font-size: 24px; }
QLabel[role="headlineMedium"] { font-size: 28px; color: #000000; }
QLabel[role="headlineSmall"] { font-size: 24px; }
QLabel[role="body16"] { font-size: 16px; }
QLabel[role="bold16"] { font-size: 16px; font-weight: bold; }
QLabel[role="title18"] { font-size: 18px; }
QLabel[role="floatingLabel"] { font-size: 12px; color: #49454F; background-color: #FFFFFF; padding: 0px 4px; }
QLabel[role="floatingLabel"][focused="true"] { color: %1; }
QLabel[role="floatingLabel"][error="true"] { color: %2; }
QLabel[role="fieldError"] { font-size: 12px; color: %2; padding-left: 12px; }

QLineEdit {
    background-color: #FFFFFF; border: 1px solid #000000; border-radius: 4px;
    padding: 0px 11px; min-height: 46px; font-size: 16px; selection-background-color: #90CAF9;
}
QLineEdit:focus { border: 2px solid %1; padding: 0px 10px; }
QLineEdit[error="true"] { border-color: %2; }

QPushButton {
    background-color: transparent; color: %1; border: 2px solid transparent; border-radius: 20px;
    padding: 8px 14px; min-height: 20px; font-weight: 600;
}
QPushButton:hover { background-color: #E8F0FB; }
QPushButton:pressed { background-color: #D0E1F6; }
QPushButton:focus { border-color: %1; background-color: #E8F0FB; }

QPushButton[role="raised"] {
    background-color: %1; color: #FFFFFF; border: 2px solid %1; border-radius: 4px; padding: 10px 24px;
}
QPushButton[role="raised"]:hover { background-color: #1976D2; border-color: #1976D2; }
QPushButton[role="raised"]:pressed { background-color: #0D47A1; border-color: #0D47A1; }
QPushButton[role="raised"]:focus { background-color: #0D47A1; border: 2px solid #FFB300; }
QPushButton#signInButton { font-size: 16px; font-weight: bold; }

QToolButton { background-color: transparent; border: 2px solid transparent; border-radius: 20px; padding: 6px; }
QToolButton:hover { background-color: #ECECEC; }
QToolButton:pressed { background-color: #DADADA; }
QToolButton:focus { border-color: %1; background-color: #E8F0FB; }

QCheckBox { spacing: 10px; padding: 4px 8px; border: 2px solid transparent; border-radius: 4px; font-size: 14px; }
QCheckBox:focus { border-color: %1; }
QCheckBox::indicator { width: 18px; height: 18px; }

QToolTip { background-color: #5F6368; color: #FFFFFF; border: none; border-radius: 4px; padding: 4px 8px; font-size: 12px; }
)";

}  // namespace

namespace AppStyle {

QString styleSheet() { return QString::fromLatin1(sheet).arg(primaryColor, errorColor); }

void apply(QApplication &application) {
    // Fusion draws the same on every desktop, so the sheet looks as designed everywhere.
    application.setStyle("Fusion");
    QPalette palette = application.palette();
    palette.setColor(QPalette::Window, QColor("#FAFAFA"));
    palette.setColor(QPalette::Base, Qt::white);
    palette.setColor(QPalette::Highlight, QColor(primaryColor));
    palette.setColor(QPalette::PlaceholderText, QColor("#6B6B6B"));
    application.setPalette(palette);
    application.setStyleSheet(styleSheet());
}

void setRole(QWidget *widget, const char *role) {
    widget->setProperty("role", role);
    widget->setAttribute(Qt::WA_StyledBackground, true);
}

void setStyleState(QWidget *widget, const char *name, const QVariant &value) {
    if (widget->property(name) == value) return;
    widget->setProperty(name, value);
    widget->style()->unpolish(widget);
    widget->style()->polish(widget);
    widget->update();
}

}  // namespace AppStyle
