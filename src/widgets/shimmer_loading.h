#pragma once

#include <QVariantAnimation>
#include <QWidget>

// The placeholder of a grid of cards that is still loading: six blank boxes in
// three columns, vertically centred, across which a lighter band sweeps again and
// again. It carries no text and animates only while visible.
class ShimmerLoading : public QWidget {
    Q_OBJECT
public:
    explicit ShimmerLoading(QWidget *parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    QVariantAnimation sweep_;
};
