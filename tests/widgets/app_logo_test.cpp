#include "widgets/app_logo.h"
#include "support/coroutine_runner.h"

#include <QLabel>

#include <gtest/gtest.h>

#include <memory>

namespace {

using test_support::waitUntil;

// The logo as each place drew it when it scaled the file itself.
QImage scaledFromFile(int side) {
    return QPixmap(":/assets/images/marevo_blue.png")
        .scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation)
        .toImage()
        .convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

QImage shownIn(const QLabel &label) {
    return label.pixmap().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// First in this file, so that the logo is still being decoded when it is asked for.
TEST(AppLogo, AskedForBeforeItIsDecodedItComesScaledLikeTheFileAndNotToALabelGoneMeanwhile) {
    bool deliveredToGone = false;
    auto gone = std::make_unique<QLabel>();
    app_logo::showIn(gone.get(), 200, [&](const QPixmap &) { deliveredToGone = true; });
    gone.reset();
    QLabel label;
    app_logo::showIn(&label, 200, [&](const QPixmap &logo) { label.setPixmap(logo); });

    ASSERT_TRUE(waitUntil([&] { return !label.pixmap().isNull(); }));
    EXPECT_TRUE(shownIn(label) == scaledFromFile(200));
    EXPECT_FALSE(deliveredToGone);
}

class AppLogoSides : public ::testing::TestWithParam<int> {};

TEST_P(AppLogoSides, OnceDecodedItComesAtOnceScaledLikeTheFile) {
    QLabel warmUp;
    app_logo::showIn(&warmUp, 10, [&](const QPixmap &logo) { warmUp.setPixmap(logo); });
    ASSERT_TRUE(waitUntil([&] { return !warmUp.pixmap().isNull(); }));

    QLabel label;
    app_logo::showIn(&label, GetParam(), [&](const QPixmap &logo) { label.setPixmap(logo); });
    ASSERT_FALSE(label.pixmap().isNull());
    EXPECT_TRUE(shownIn(label) == scaledFromFile(GetParam()));
}

// The login screen's two sizes and the exam dialogs' one.
INSTANTIATE_TEST_SUITE_P(Sides, AppLogoSides, ::testing::Values(200, 100, 80));

}  // namespace
