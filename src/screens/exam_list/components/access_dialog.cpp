/*
 * Builds the frame shared by the access dialogs. The body is a vertical column: logo, warning
 * heading, centred texts, then a spacing, then the fields that addField appends. addButtons places
 * the two buttons and makes Enter in each field click the main one. It only connects the fields
 * that exist at that moment, so every addField call must come before it.
 */
#include "screens/exam_list/components/access_dialog.h"

#include "app_style.h"
#include "platform/navigator.h"
#include "widgets/app_logo.h"
#include "widgets/input_field_widget.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
constexpr int logoSize = 80;
constexpr int headingIconSize = 28;

QLabel *logo() {
    auto *label = new QLabel;
    label->setAccessibleName("Marevo logo");
    label->setFixedSize(logoSize, logoSize);
    // app_logo::showIn gets the label's size, and its callback puts the pixmap on the label.
    app_logo::showIn(label, logoSize, [label](const QPixmap &logo) { label->setPixmap(logo); });
    return label;
}
}  // namespace

AccessDialog::AccessDialog(const QString &heading, const QStringList &texts, QWidget *parent)
    : DialogFrame({}, {}, parent) {
    auto *body = new QWidget;
    content_ = new QVBoxLayout(body);
    content_->setContentsMargins(0, 0, 0, 0);
    content_->setSpacing(12);
    content_->addWidget(logo(), 0, Qt::AlignHCenter);

    auto *headingRow = new QHBoxLayout;
    headingRow->setSpacing(8);
    // The stretches on both sides centre the icon and heading as one group.
    headingRow->addStretch(1);
    auto *warning = new QLabel;
    warning->setAccessibleName("Warning");
    warning->setPixmap(materialIcon(MaterialIcon::Warning, QColor(AppStyle::errorColor)).pixmap(headingIconSize));
    headingRow->addWidget(warning);
    auto *headingLabel = new QLabel(heading);
    headingLabel->setObjectName("accessHeading");
    AppStyle::setRole(headingLabel, "dialogHeading");
    headingRow->addWidget(headingLabel);
    headingRow->addStretch(1);
    content_->addLayout(headingRow);

    for (const QString &text : texts) {
        QLabel *label = makeText(text);
        label->setAlignment(Qt::AlignCenter);
        content_->addWidget(label);
    }
    // The gap separates the texts from the fields added later.
    content_->addSpacing(8);
    setBody(body);
}

InputFieldWidget *AccessDialog::addField(const QString &labelText, const QString &hintText, MaterialIcon icon,
                                         bool masked) {
    auto *field = new InputFieldWidget(labelText, hintText, materialIcon(icon, QColor(AppStyle::iconColor)), masked);
    content_->addWidget(field);
    // The field is kept, so a later addButtons can wire its Enter key.
    fields_.push_back(field);
    return field;
}

void AccessDialog::addButtons(const QString &confirmText, std::function<void()> confirm) {
    addButtons(
        "Go Back",
        [this] {
            // With no navigator, "Go Back" does nothing.
            if (auto *navigator = Navigator::of(this)) navigator->close(this);
        },
        confirmText, std::move(confirm));
}

void AccessDialog::addButtons(const QString &dismissText, std::function<void()> dismiss, const QString &confirmText,
                              std::function<void()> confirm) {
    addButton(dismissText, std::move(dismiss));
    // Only the main button gets the raised look and the Enter wiring.
    QPushButton *main = addButton(confirmText, std::move(confirm));
    AppStyle::setRole(main, "raised");
    // Each field present now clicks the main button on Enter, which runs `confirm` exactly as a
    // press would.
    for (InputFieldWidget *field : fields_) connect(field->lineEdit(), &QLineEdit::returnPressed, main, &QPushButton::click);
}
