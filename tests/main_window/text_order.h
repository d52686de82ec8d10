#pragma once

#include <QFont>
#include <QString>
#include <QTextLayout>
#include <vector>

// Whether the words and numbers of a one-line text stand on the line in their logical
// order, all left to right or all right to left, when it is laid out in that paragraph
// direction: "16/December/2026" passes, "16/2026/December" does not.
inline bool Reads_In_Order(const QString& text, const QFont& font, Qt::LayoutDirection direction) {
    QTextLayout layout(text, font);
    QTextOption option;
    option.setTextDirection(direction);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLineWidth(100000);
    layout.endLayout();
    const auto kind = [](QChar c) {
        return c.isDigit() ? 1 : (c.isLetter() || c.isMark()) ? 2 : 0;
    };
    std::vector<double> x;  // the middle of the first character of each piece
    for (int i = 0; i < text.size();) {
        const int k = kind(text[i]);
        if (k == 0) {
            ++i;
            continue;
        }
        x.push_back(
            (line.cursorToX(i, QTextLine::Leading) + line.cursorToX(i, QTextLine::Trailing)) / 2);
        while (i < text.size() && kind(text[i]) == k) ++i;
    }
    bool rising = true, falling = true;
    for (size_t i = 1; i < x.size(); ++i) {
        rising = rising && x[i] > x[i - 1];
        falling = falling && x[i] < x[i - 1];
    }
    return rising || falling;
}
