#include "platform/navigator.h"
#include "screens/error_page/error_page_screen.h"
#include "widgets/widget_finders.h"

#include <QPointer>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace widget_finders;

namespace {

class ErrorPageGoBack : public ::testing::TestWithParam<bool> {};

// "Go Back" closes the route holding the error page: itself when pushed as a page,
// the page it fills when it is that page's body.
TEST_P(ErrorPageGoBack, ClosesTheInnermostPageHoldingIt) {
    const bool embedded = GetParam();
    Navigator navigator;
    navigator.resize(800, 600);
    navigator.show();
    QWidget *root = new QWidget;
    navigator.push(root);
    navigator.push(new QWidget);  // the page the error page opened from

    auto *errorPage = new ErrorPage("ERROR 401:", "Unauthorized");
    QWidget *page = errorPage;
    if (embedded) {
        page = new QWidget;
        (new QVBoxLayout(page))->addWidget(errorPage);
    }
    navigator.push(page);
    QPointer<QWidget> closed(page);
    EXPECT_TRUE(labelTexts(errorPage).contains("ERROR 401:"));
    EXPECT_TRUE(labelTexts(errorPage).contains("Unauthorized"));

    QTest::mouseClick(button(errorPage, "Go Back"), Qt::LeftButton);

    EXPECT_EQ(navigator.routeCount(), 2);
    EXPECT_NE(navigator.topRoute(), page);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(closed.isNull());
}

INSTANTIATE_TEST_SUITE_P(Placements, ErrorPageGoBack, ::testing::Values(false, true),
                         [](const auto &info) { return info.param ? "AsABody" : "AsAPage"; });

}  // namespace
