/*
 * Lays out the login page's logo, welcome text and version in a centred column, and sizes the logo
 * and headline by the window's width. The constructor, showEvent and the resize filter on the
 * window all call fitToWindow, which acts only when the narrow or wide answer changes. The logo
 * itself arrives asynchronously from app_logo.
 */
#include "screens/login/components/logo_widget.h"

#include "app_style.h"
#include "widgets/app_logo.h"

#include <QEvent>
#include <QLabel>
#include <QVBoxLayout>

namespace {
constexpr int largeImageSize = 200;
constexpr int smallImageSize = 100;
}  // namespace

LogoWidget::LogoWidget(QWidget *parent)
    : QWidget(parent), image_(new QLabel(this)), welcome_(new QLabel("Welcome to Marevo!", this)) {
    auto *column = new QVBoxLayout(this);
    column->setSpacing(8);
    column->addStretch(1);

    image_->setObjectName("logoImage");
    image_->setAccessibleName("Marevo logo");
    column->addWidget(image_, 0, Qt::AlignHCenter);

    welcome_->setObjectName("welcomeText");
    welcome_->setAlignment(Qt::AlignCenter);
    welcome_->setWordWrap(true);
    column->addWidget(welcome_);

    auto *version = new QLabel("Version: " MAREVO_VERSION, this);
    version->setObjectName("versionText");
    AppStyle::setRole(version, "body16");
    version->setAlignment(Qt::AlignCenter);
    column->addWidget(version);
    column->addStretch(1);

    // Sizes are set at once so the column has its shape before it is shown; showEvent decides
    // again once the real window is known.
    fitToWindow();
}

// The window is known only once the page is in it; its width decides the sizes.
void LogoWidget::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    // When the page moves to another window, the filter moves with it, so resizes of the old
    // window no longer reach fitToWindow.
    if (watchedWindow_ != window()) {
        if (watchedWindow_) watchedWindow_->removeEventFilter(this);
        watchedWindow_ = window();
        watchedWindow_->installEventFilter(this);
    }
    fitToWindow();
}

bool LogoWidget::eventFilter(QObject *watched, QEvent *event) {
    if (watched == watchedWindow_ && event->type() == QEvent::Resize) fitToWindow();
    // The event is passed on to the base filter rather than consumed here, so the window still
    // handles its own resize.
    return QWidget::eventFilter(watched, event);
}

void LogoWidget::fitToWindow() {
    const bool narrow = window()->width() < narrowWindowWidth;
    // narrow_ starts empty, so the first call always sets the sizes. After that, going from 800 to
    // 700 pixels wide changes nothing, while going from 700 to 590 switches to the 100-pixel logo.
    if (narrow_ == narrow) return;
    narrow_ = narrow;
    const int side = narrow ? smallImageSize : largeImageSize;
    image_->setFixedSize(side, side);  // its place is kept while the logo is decoded
    app_logo::showIn(image_, side, [this, narrow](const QPixmap &logo) {
        // A change of width meanwhile asked for the other size.
        if (narrow_ == narrow) image_->setPixmap(logo);
    });
    AppStyle::setStyleState(welcome_, "role", narrow ? "headlineSmall" : "headlineMedium");
}
