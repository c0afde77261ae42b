#pragma once

#include <QPixmap>

#include <functional>

class QWidget;

// The application's logo ("assets/images/marevo_blue.png"), decoded once, on a worker:
// decoding it takes longer than building the rest of the login screen's first frame.
namespace app_logo {

// Starts decoding the logo; the start of the application calls it first thing, so the
// login screen finds it decoded.
void preload();

// Calls `show` with the logo at `side` logical pixels for `widget`'s screen: at once when
// it is decoded, otherwise as soon as it is (unless `widget` is gone by then).
void showIn(QWidget *widget, int side, std::function<void(const QPixmap &)> show);

}  // namespace app_logo
