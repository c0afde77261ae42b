#pragma once

#include <QVariantAnimation>
#include <QWidget>

// An indeterminate circular progress indicator in the material manner: an arc
// that turns while it grows and shrinks. It animates only while visible.
class CircularProgressIndicator : public QWidget {
    Q_OBJECT
public:
    explicit CircularProgressIndicator(int diameter = 36, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    QVariantAnimation animation_;
};
