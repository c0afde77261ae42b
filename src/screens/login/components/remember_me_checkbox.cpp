/*
 * A "Remember me" box, ticked as given, that passes each toggle to the callback it was built with.
 */
#include "screens/login/components/remember_me_checkbox.h"

RememberMeCheckbox::RememberMeCheckbox(bool initialValue, std::function<void(bool)> onChanged, QWidget *parent)
    : QCheckBox("Remember me", parent) {
    setObjectName("rememberMeCheckbox");
    setAccessibleName("Remember me");
    setCursor(Qt::PointingHandCursor);
    // Set before connecting, so the starting value is not reported.
    setChecked(initialValue);
    connect(this, &QCheckBox::toggled, this, [onChanged = std::move(onChanged)](bool checked) { onChanged(checked); });
}
