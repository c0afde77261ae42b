/*
 * Walks up from `widget` to the ancestor whose parent is its innermost navigator, and returns that
 * ancestor as the route.
 */
#include "widgets/enclosing_route.h"

#include "platform/navigator.h"

QWidget *enclosingRoute(QWidget *widget) {
    const Navigator *navigator = Navigator::of(widget);
    if (!navigator) return nullptr;
    QWidget *route = widget;
    while (route->parentWidget() != navigator) route = route->parentWidget();
    return route;
}
