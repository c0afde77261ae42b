/*
 * Checks ElidedLabel's line breaking at a width that holds exactly four words, across five texts
 * and line limits. Each case compares the shown lines with the expected count, checks whether the
 * last line ends in the ellipsis, that no line is wider than the width, and that the height is
 * that number of lines, while text and accessible name keep the full text.
 */
#include "widgets/elided_label.h"

#include <gtest/gtest.h>

namespace {

const QChar ellipsis(0x2026);

struct Case {
    const char *name;
    int maxLines;
    int words;  // of "word ", so the text is about 5 * words characters
    int expectedLines;
    bool elided;
};

class ElidedLabelLines : public ::testing::TestWithParam<Case> {};

TEST_P(ElidedLabelLines, WrapsUpToItsLinesAndCutsWhatIsLeft) {
    const QString text = QString("word ").repeated(GetParam().words).trimmed();
    ElidedLabel label(text, GetParam().maxLines);
    const int width = label.fontMetrics().horizontalAdvance("word word word word ");  // four words a line

    const QStringList lines = label.shownLines(width);
    ASSERT_EQ(lines.size(), GetParam().expectedLines);
    EXPECT_EQ(lines.last().endsWith(ellipsis), GetParam().elided) << lines.join('|').toStdString();
    for (const QString &line : lines) EXPECT_LE(label.fontMetrics().horizontalAdvance(line), width);
    if (!GetParam().elided) EXPECT_EQ(lines.join(' '), text);
    // For CutToOne, nine words at four a line would need three lines, yet height stays one line
    // spacing.
    EXPECT_EQ(label.heightForWidth(width), GetParam().expectedLines * label.fontMetrics().lineSpacing());
    EXPECT_EQ(label.text(), text);
    EXPECT_EQ(label.accessibleName(), text);
}

INSTANTIATE_TEST_SUITE_P(Texts, ElidedLabelLines,
                         ::testing::Values(Case{"FitsOnOne", 1, 3, 1, false}, Case{"CutToOne", 1, 9, 1, true},
                                           Case{"FitsOnTwo", 2, 7, 2, false}, Case{"CutToTwo", 2, 30, 2, true},
                                           Case{"ShortInTwo", 2, 2, 1, false}),
                         [](const auto &info) { return info.param.name; });

}  // namespace
