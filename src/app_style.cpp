/*
 * Gives the whole application one look from a single style sheet, the Fusion style, a light
 * palette and two application-wide event filters. The sheet's %1 to %4 placeholders are filled
 * from the primary colour, the error colour, a card border and a corner radius. apply() installs
 * all of it and may be called more than once, because each filter is found by its object name
 * before it is added. Widgets join the sheet through properties: setRole sets "role", and
 * setStyleState changes the state properties the sheet selects on and re-polishes the widget so
 * those selectors match again.
 */
#include "app_style.h"

#include "app_config.h"

#include <QApplication>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QLabel>
#include <QPalette>
#include <QStyle>
#include <QThreadPool>
#include <QToolButton>
#include <QWidget>

namespace {

// Enter presses a focused tool button as Space does; push buttons do it
// themselves (auto-default), so every button answers the same keys.
class EnterPressesToolButtons : public QObject {
public:
    using QObject::QObject;

protected:
    // Consumes only a key press of Return or Enter on a QToolButton with no modifier other than
    // the keypad one; every other event returns false and goes on unchanged. For example, Enter on
    // the numeric keypad carries KeypadModifier, which the mask removes, so the button is clicked.
    // Shift+Return keeps ShiftModifier and passes through.
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (event->type() != QEvent::KeyPress) return false;
        const auto *key = static_cast<QKeyEvent *>(event);
        auto *button = qobject_cast<QToolButton *>(watched);
        if (!button || (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) ||
            (key->modifiers() & ~Qt::KeypadModifier)) {
            return false;
        }
        // click() runs a full press and release, emitting clicked; returning true keeps the key
        // from reaching the button itself.
        button->click();
        return true;
    }
};

// Every label shows its text as written. Questions, titles, names and the values
// that messages quote come from the school's server or a student: read as markup, a
// "<" in a question would hide the text after it, and an <img> would load a file of
// the computer. The format is set when a label is first polished, before it is laid
// out or drawn.
class LabelsShowPlainText : public QObject {
public:
    using QObject::QObject;

protected:
    // Always returns false, so the polish still reaches the label and the style after the format
    // is set.
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (event->type() == QEvent::Polish) {
            if (auto *label = qobject_cast<QLabel *>(watched)) label->setTextFormat(Qt::PlainText);
        }
        return false;
    }
};

// Installs one `Filter` on the application, however often the style is applied.
template <class Filter>
void installOnce(QApplication &application, const char *name) {
    // The filter is parented to the application, so a direct-child search by name finds one
    // installed earlier and stops a second copy. The application owns the filter and deletes it
    // with itself.
    if (application.findChild<QObject *>(name, Qt::FindDirectChildrenOnly)) return;
    auto *filter = new Filter(&application);
    filter->setObjectName(name);
    application.installEventFilter(filter);
}

// Material's light scheme around the primary blue. Sizes are logical pixels so
// they look the same on every screen scale.
constexpr char sheet[] = R"(
QWidget { font-size: 14px; color: #1F1F1F; }
/* The sheet draws its own focus rings; the style's dotted ones would double them. */
QPushButton, QToolButton, QCheckBox { outline: none; }

*[role="page"] { background-color: #FAFAFA; }
*[role="appBar"] { background-color: #FFFFFF; border-bottom: 1px solid #E0E0E0; }
*[role="card"] { background-color: #FFFFFF; border-radius: 12px; }
*[role="listCard"] { background-color: #FFFFFF; border: %3; border-radius: %4px; }
*[role="divider"] { background-color: #E0E0E0; }
QLabel[role="receipt"] { background-color: #F1F8E9; border-radius: 8px; padding: 8px 12px; font-size: 15px; }

QLabel[role="appBarTitle"] { font-size: 22px; }
QLabel[role="dialogTitle"] { font-size: 24px; }
QLabel[role="headlineMedium"] { font-size: 28px; color: #000000; }
QLabel[role="headlineSmall"] { font-size: 24px; }
QLabel[role="body16"] { font-size: 16px; }
QLabel[role="bold16"] { font-size: 16px; font-weight: bold; }
QLabel[role="title18"] { font-size: 18px; }
QLabel[role="cardTitle"] { font-size: 16px; font-weight: bold; }
QLabel[role="cardSubtitle"] { color: #5F6368; }
QLabel[role="dialogHeading"] { font-size: 20px; font-weight: bold; }
QLabel[role="floatingLabel"] { font-size: 12px; color: #49454F; background-color: #FFFFFF; padding: 0px 4px; }
QLabel[role="floatingLabel"][focused="true"] { color: %1; }
QLabel[role="floatingLabel"][error="true"] { color: %2; }
QLabel[role="fieldError"] { font-size: 12px; color: %2; padding-left: 12px; }
QLabel[role="fieldHint"] { font-size: 12px; color: #49454F; font-weight: bold; padding-left: 12px; }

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
QPushButton[role="iconButton"] { padding: 6px; border-radius: 18px; min-height: 0px; }
QPushButton[role="raised"][unavailable="true"] { background-color: #E0E0E0; border-color: #E0E0E0; color: #8A8A8A; }
QPushButton#signInButton { font-size: 16px; font-weight: bold; }

QToolButton { background-color: transparent; border: 2px solid transparent; border-radius: 20px; padding: 6px; }
QToolButton:hover { background-color: #ECECEC; }
QToolButton:pressed { background-color: #DADADA; }
QToolButton:focus { border-color: %1; background-color: #E8F0FB; }

QCheckBox { spacing: 10px; padding: 4px 8px; border: 2px solid transparent; border-radius: 4px; font-size: 14px; }
QCheckBox:focus { border-color: %1; }
QCheckBox::indicator { width: 18px; height: 18px; }

/* Alerts that warn: the heading in the error colour. */
*[tone="warning"] QLabel#dialogTitle { color: %2; font-weight: bold; }
QLabel[role="bold"] { font-weight: bold; }

/* The exam form. */
#examFormAppbar QLabel#appBarTitle { font-weight: bold; font-size: 18px; }
QLabel[role="remainingTime"] { font-size: 16px; }
QLabel[role="remainingTime"][strong="true"] { font-weight: bold; }
*[role="sideList"] { background-color: #EEEEEE; }
QPushButton[role="sideEntry"] {
    text-align: left; color: #1F1F1F; font-weight: normal; border-radius: 0px; padding: 12px 16px;
}
QPushButton[role="sideEntry"]:hover { background-color: #E0E0E0; }
QPushButton[role="sideEntry"][selected="true"] { background-color: #D3E3FD; color: %1; font-weight: bold; }
QPushButton[role="sideEntry"]:focus { border-color: %1; }
*[role="pageHeader"] { background-color: #FFFFFF; border-bottom: 1px solid #E0E0E0; }
QLabel[role="pageHeaderTitle"] { font-size: 18px; font-weight: bold; }
QLabel[role="questionText"] { font-size: 20px; font-weight: bold; }
QPlainTextEdit {
    background-color: #FFFFFF; border: 1px solid #000000; border-radius: 4px; padding: 8px;
    font-size: 16px; selection-background-color: #90CAF9;
}
QPlainTextEdit:focus { border: 2px solid %1; padding: 7px; }

/* The bottom message bar. */
*[role="messageBar"] { background-color: #323232; }
QLabel[role="messageBarText"] { color: #FFFFFF; font-size: 14px; }
QPushButton[role="messageBarAction"] { color: #90CAF9; }
QPushButton[role="messageBarAction"]:hover, QPushButton[role="messageBarAction"]:focus {
    background-color: #4A4A4A; border-color: #90CAF9;
}

QMenu { background-color: #FFFFFF; border: 1px solid #E0E0E0; padding: 4px 0px; }
QMenu::item { padding: 10px 24px; color: #1F1F1F; }
QMenu::item:selected { background-color: #E8F0FB; }

QToolTip { background-color: #5F6368; color: #FFFFFF; border: none; border-radius: 4px; padding: 4px 8px; font-size: 12px; }
)";

}  // namespace

namespace AppStyle {

// Fills the sheet's placeholders: %1 the primary colour, %2 the error colour, %3 the card border
// and %4 the corner radius in pixels.
QString styleSheet() {
    const QColor border = AppConfig::defaultBorderColor();
    // Each single-argument arg() replaces the lowest-numbered placeholder left. For example, width
    // 2 and opaque black give "2px solid rgba(0, 0, 0, 255)".
    const QString cardBorder = QString("%1px solid rgba(%2, %3, %4, %5)")
                                   .arg(AppConfig::defaultBorderWidth)
                                   .arg(border.red())
                                   .arg(border.green())
                                   .arg(border.blue())
                                   .arg(border.alpha());
    // The sheet is plain ASCII, so Latin-1 reads it exactly. The multi-argument arg() replaces %1
    // to %4 in one pass, so text inserted for one placeholder is never scanned for another.
    return QString::fromLatin1(sheet).arg(primaryColor, errorColor, cardBorder,
                                          QString::number(AppConfig::defaultBorderRadius));
}

void apply(QApplication &application) {
    // Fusion draws the same on every desktop, so the sheet looks as designed everywhere.
    application.setStyle("Fusion");
    // The palette is read after the style is set, so these edits start from the palette in use
    // under Fusion. They cover what the sheet leaves to the palette, such as placeholder text.
    QPalette palette = application.palette();
    palette.setColor(QPalette::Window, QColor("#FAFAFA"));
    palette.setColor(QPalette::Base, Qt::white);
    palette.setColor(QPalette::Highlight, QColor(primaryColor));
    palette.setColor(QPalette::PlaceholderText, QColor("#6B6B6B"));
    application.setPalette(palette);
    // A sheet set on the application reaches every widget, both those that exist now and those
    // created later.
    application.setStyleSheet(styleSheet());
    // Each filter has its own object name, so installOnce finds each one separately.
    installOnce<EnterPressesToolButtons>(application, "enterPressesToolButtons");
    installOnce<LabelsShowPlainText>(application, "labelsShowPlainText");
}

void preloadFonts() {
    // Returns at once. Listing the families on a pool thread makes the font database load, and the
    // list itself is discarded.
    QThreadPool::globalInstance()->start([] { QFontDatabase::families(); });
}

// The role is read at the widget's next polish. A widget that is already polished keeps its look
// until it is re-polished, as setStyleState does.
void setRole(QWidget *widget, const char *role) {
    widget->setProperty("role", role);
    // Without this attribute a plain QWidget surface, such as a page or card, would not paint the
    // background-color the sheet gives its role.
    widget->setAttribute(Qt::WA_StyledBackground, true);
}

void setStyleState(QWidget *widget, const char *name, const QVariant &value) {
    // An unchanged value, such as "focused" set to true twice, returns early and costs no
    // re-polish or repaint.
    if (widget->property(name) == value) return;
    widget->setProperty(name, value);
    if (!widget->testAttribute(Qt::WA_WState_Polished)) return;  // its first polish reads the property
    // Qt does not re-match property selectors such as [error="true"] when a dynamic property
    // changes, so the style is dropped and applied again; update() then schedules the repaint.
    widget->style()->unpolish(widget);
    widget->style()->polish(widget);
    widget->update();
}

}  // namespace AppStyle
