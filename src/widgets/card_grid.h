#pragma once

#include <QScrollArea>

class QGridLayout;

// A scrollable grid of cards in three equal columns, every cell 200 high, with 10
// pixels between cells; the cards fill it row by row in the order added.
class CardGrid : public QScrollArea {
    Q_OBJECT
public:
    static constexpr int columns = 3;
    static constexpr int cellHeight = 200;
    static constexpr int spacing = 10;

    explicit CardGrid(QWidget *parent = nullptr);

    void addCard(QWidget *card);

private:
    QGridLayout *grid_;
    int count_ = 0;
};
