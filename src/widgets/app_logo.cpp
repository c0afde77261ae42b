/*
 * Decodes the logo once on a worker thread and hands scaled pixmaps to callers. preload starts the
 * shared future only once. showIn calls back at once when decoding has ended; otherwise it chains
 * the scaling onto the future and delivers the pixmap through a watcher owned by the widget.
 */
#include "widgets/app_logo.h"

#include <QFutureWatcher>
#include <QImage>
#include <QWidget>
#include <QtConcurrent/QtConcurrentRun>

namespace app_logo {
namespace {

constexpr char imagePath[] = ":/assets/images/marevo_blue.png";

QFuture<QImage> &decoded() {
    // One future for the whole process, invalid until preload first runs.
    static QFuture<QImage> future;
    return future;
}

QImage scaled(const QImage &image, int side, qreal devicePixelRatio) {
    // side is in device-independent pixels, so a side of 100 at ratio 2 scales to fit 200 by 200.
    return image.scaled(QSize(side, side) * devicePixelRatio, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

QPixmap pixmapOf(const QImage &image, qreal devicePixelRatio) {
    QPixmap pixmap = QPixmap::fromImage(image);
    // Setting the ratio back makes the pixmap draw at side logical pixels.
    pixmap.setDevicePixelRatio(devicePixelRatio);
    return pixmap;
}

}  // namespace

void preload() {
    // Scaling smoothly needs premultiplied pixels: converted here rather than at each scaling.
    if (decoded().isValid()) return;
    decoded() = QtConcurrent::run([] {
        return QImage(imagePath).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    });
}

void showIn(QWidget *widget, int side, std::function<void(const QPixmap &)> show) {
    preload();
    const qreal devicePixelRatio = widget->devicePixelRatioF();
    if (decoded().isFinished()) {
        show(pixmapOf(scaled(decoded().result(), side, devicePixelRatio), devicePixelRatio));
        return;
    }
    // Parented to the widget, so the watcher and its connection go with the widget if the widget
    // is deleted first.
    auto *watcher = new QFutureWatcher<QImage>(widget);
    QObject::connect(watcher, &QFutureWatcher<QImage>::finished, widget, [watcher, devicePixelRatio, show] {
        show(pixmapOf(watcher->result(), devicePixelRatio));
        watcher->deleteLater();
    });
    // The scaling is chained onto the decoding, so the watcher receives an image that is already
    // scaled.
    watcher->setFuture(decoded().then([side, devicePixelRatio](const QImage &image) {
        return scaled(image, side, devicePixelRatio);
    }));
}

}  // namespace app_logo
