/*
 * Builds the window-switch warning. Its detail line holds a countdown that closes the application
 * window when it runs out, and its "Go back" button closes only this dialog.
 */
#include "widgets/window_blur_dialog.h"

#include "platform/navigator.h"
#include "platform/window_control.h"
#include "widgets/counter_widget.h"

#include <QHBoxLayout>
#include <QLabel>

BlurDialog::BlurDialog(QWidget *parent)
    : WarningDialog("Change Tab Warning!", "It has been detected that you switched to a different window.", parent) {
    setObjectName("blurDialog");
    auto *line = new QWidget;
    auto *row = new QHBoxLayout(line);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(new QLabel("Click on \"Go back\" or the form will close after "));
    row->addWidget(new CountdownWidget(countdownSeconds, [] { WindowControl::instance().close(); }));
    row->addWidget(new QLabel(" seconds."));
    row->addStretch(1);
    setDetail(line);
    // "Go back" removes this dialog through the Navigator that holds it. If no Navigator is found,
    // the click does nothing.
    addButton("Go back", [this] {
        if (auto *navigator = Navigator::of(this)) navigator->close(this);
    });
}

void showBlurDialog(QWidget *context) {
    if (auto *navigator = Navigator::of(context)) navigator->showDialog(new BlurDialog, false);
}
