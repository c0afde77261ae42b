/*
 * Checks InputFieldWidget's validation, masking and floating label through typed keys and focus
 * changes on shown widgets. Validation must reject only empty text with its built-in message, run
 * added rules only after that check passes, show the message in the child label named fieldError
 * and leave the text untrimmed. The last test needs an active window so focus can move between the
 * field and a second line edit.
 */
#include "widgets/input_field_widget.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace {

struct Case {
    const char *typed;
    const char *message;  // empty when the text passes
};

class InputFieldValidation : public ::testing::TestWithParam<Case> {};

TEST_P(InputFieldValidation, RejectsOnlyAnEmptyTextAndKeepsItAsTyped) {
    InputFieldWidget field("Permit number", "Enter the permit number", QIcon());
    field.show();
    QTest::keyClicks(field.lineEdit(), GetParam().typed);

    const bool passed = field.validate();

    // A case passes exactly when its expected message is empty, so text of spaces alone passes.
    EXPECT_EQ(passed, QString(GetParam().message).isEmpty());
    EXPECT_EQ(field.errorText(), GetParam().message);
    EXPECT_EQ(field.findChild<QLabel *>("fieldError")->isVisible(), !passed) << "the message shows under the field";
    EXPECT_EQ(field.text(), GetParam().typed) << "nothing is trimmed";
}

INSTANTIATE_TEST_SUITE_P(Texts, InputFieldValidation,
                         ::testing::Values(Case{"", "Please enter some text"}, Case{"   ", ""}, Case{" x ", ""}));

TEST(InputFieldWidget, AMessageGoesOnceTheTextPassesAndFurtherRulesFollowTheEmptyRule) {
    InputFieldWidget field("Code", "Enter the code", QIcon());
    field.addRule([](const QString &text) { return text.startsWith('#') ? QString() : QString("Starts with #"); });
    field.show();

    EXPECT_FALSE(field.validate());
    // With an added rule, empty text still yields the built-in message first.
    EXPECT_EQ(field.errorText(), "Please enter some text") << "the empty rule comes first";
    QTest::keyClicks(field.lineEdit(), "12");
    EXPECT_FALSE(field.validate());
    EXPECT_EQ(field.errorText(), "Starts with #");
    // Clearing before typing replaces "12" rather than appending to it.
    field.lineEdit()->clear();
    QTest::keyClicks(field.lineEdit(), "#12");
    EXPECT_TRUE(field.validate());
    EXPECT_FALSE(field.findChild<QLabel *>("fieldError")->isVisible());
}

TEST(InputFieldWidget, AMaskedFieldHidesTheTextAndOffersNoWayToShowIt) {
    InputFieldWidget field("Exam password", "Enter the exam password", QIcon(), true);
    field.show();
    QTest::keyClicks(field.lineEdit(), "secret");

    EXPECT_EQ(field.lineEdit()->echoMode(), QLineEdit::Password);
    EXPECT_EQ(field.text(), "secret");
    // No child button of any kind, so there is nothing that could reveal the text.
    EXPECT_TRUE(field.findChildren<QAbstractButton *>().isEmpty());
}

TEST(InputFieldWidget, TheLabelRestsInTheEmptyFieldAndFloatsOnceFocusedLeavingTheHint) {
    QWidget window;
    auto *field = new InputFieldWidget("Username", "Enter your Username", QIcon(), false, &window);
    auto *other = new QLineEdit(&window);
    field->move(0, 0);
    other->move(0, 100);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    // Focus starts on the other field, so the tested field begins unfocused and empty, showing its
    // label as placeholder.
    other->setFocus();
    EXPECT_EQ(field->lineEdit()->placeholderText(), "Username");

    field->lineEdit()->setFocus();
    EXPECT_EQ(field->lineEdit()->placeholderText(), "Enter your Username");

    QTest::keyClicks(field->lineEdit(), "ann");
    // Once filled and unfocused, the field shows no placeholder, so the label must remain as the
    // accessible name and as a visible child label.
    other->setFocus();
    EXPECT_EQ(field->lineEdit()->accessibleName(), "Username");
    bool labelShown = false;
    for (QLabel *label : field->findChildren<QLabel *>()) labelShown |= label->text() == "Username" && label->isVisible();
    EXPECT_TRUE(labelShown) << "a filled field keeps its label above the text";
}

}  // namespace
