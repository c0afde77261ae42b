#pragma once

#include <QString>
#include <QVariant>

class QApplication;
class QWidget;

// The application's one look: a light material theme in a single style sheet.
// Widgets name what they are through the "role" property and the sheet draws
// each role; no widget sets colours or fonts of its own.
namespace AppStyle {

inline constexpr char primaryColor[] = "#1565C0";
inline constexpr char errorColor[] = "#B3261E";
inline constexpr char successColor[] = "#2E7D32";
inline constexpr char iconColor[] = "#5F6368";

QString styleSheet();

// Installs the style and the sheet on the application, and makes Enter press a
// focused tool button as it presses any other button.
void apply(QApplication &application);

// Starts reading the system's fonts on a worker, so that the first text laid out does
// not wait for them. The application must exist.
void preloadFonts();

// Gives `widget` a role of the sheet; surfaces (pages, cards, bars) also get
// their background drawn.
void setRole(QWidget *widget, const char *role);

// Sets a property the sheet reads (focus, error) and redraws `widget` with it.
void setStyleState(QWidget *widget, const char *name, const QVariant &value);

}  // namespace AppStyle
