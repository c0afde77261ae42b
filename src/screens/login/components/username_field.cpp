/*
 * Username entry: an InputFieldWidget with a label, a hint and a person icon, passing false where
 * the password passes true.
 */
#include "screens/login/components/username_field.h"

#include "app_style.h"
#include "widgets/material_icon.h"

UsernameField::UsernameField(QWidget *parent)
    : InputFieldWidget("Username", "Enter your Username", materialIcon(MaterialIcon::Person, QColor(AppStyle::iconColor)),
                       false, parent) {}
