#pragma once

class QWidget;

// The route (a page, or a dialog's barrier) of the innermost Navigator that holds
// `widget`, the widget itself when it is one; null outside any navigator.
// Navigator::close accepts it.
QWidget *enclosingRoute(QWidget *widget);
