#include "widgets/app_logo.h"

#include <QFutureWatcher>
#include <QImage>
#include <QWidget>
#include <QtConcurrent/QtConcurrentRun>

namespace app_logo {
namespace {

constexpr char imagePath[] = ":/assets/images/marevo_blue.png";

QFuture<QImage> &decoded() {
    static QFuture<QImage> future;
    return future;
}

QPixmap scaled(const QImage &image, int side, qreal devicePixelRatio) {
    QPixmap pixmap = QPixmap::fromImage(
        image.scaled(QSize(side, side) * devicePixelRatio, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    pixmap.setDevicePixelRatio(devicePixelRatio);
    return pixmap;
}

}  // namespace

void preload() {
    if (!decoded().isValid()) decoded() = QtConcurrent::run([] { return QImage(imagePath); });
}

void showIn(QWidget *widget, int side, std::function<void(const QPixmap &)> show) {
    preload();
    const qreal devicePixelRatio = widget->devicePixelRatioF();
    if (decoded().isFinished()) {
        show(scaled(decoded().result(), side, devicePixelRatio));
        return;
    }
    auto *watcher = new QFutureWatcher<QImage>(widget);
    QObject::connect(watcher, &QFutureWatcher<QImage>::finished, widget, [watcher, side, devicePixelRatio, show] {
        show(scaled(watcher->result(), side, devicePixelRatio));
        watcher->deleteLater();
    });
    watcher->setFuture(decoded());
}

}  // namespace app_logo
