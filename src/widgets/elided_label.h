#pragma once

#include <QLabel>

// Text wrapped onto at most `maxLines` lines and cut with an ellipsis where it does
// not fit. `text()` and the accessible name stay the whole text.
class ElidedLabel : public QLabel {
    Q_OBJECT
public:
    ElidedLabel(const QString &text, int maxLines, QWidget *parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

    // The lines as shown at `width`, the last one elided when text is left over.
    QStringList shownLines(int width) const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int maxLines_;
};
