#pragma once

#include <QPixmap>

#include <functional>

class QWidget;

// The application's logo ("assets/images/marevo_blue.png"), decoded once, on a worker:
// decoding it is the largest single cost of building the login screen.
namespace app_logo {

// Starts decoding the logo; the start of the application calls it as soon as it can, so
// that the login screen finds it decoded, or nearly.
void preload();

// Calls `show` with the logo at `side` logical pixels for `widget`'s screen: at once when
// it is decoded, otherwise once it is, scaled on the worker too (unless `widget` is gone).
void showIn(QWidget *widget, int side, std::function<void(const QPixmap &)> show);

}  // namespace app_logo
