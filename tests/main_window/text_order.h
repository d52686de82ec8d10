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
    // Where each piece stands: the mean of the cursor places inside it. The place before a
    // piece's first character is no measure: after an isolate's opening mark, Qt puts it at
    // the paragraph's edge.
    std::vector<double> x;
    for (int i = 0; i < text.size();) {
        const int k = kind(text[i]);
        if (k == 0) {
            ++i;
            continue;
        }
        const int from = i;
        while (i < text.size() && kind(text[i]) == k) ++i;
        if (i - from == 1) {
            x.push_back((line.cursorToX(from, QTextLine::Leading) +
                         line.cursorToX(from, QTextLine::Trailing)) /
                        2);
            continue;
        }
        double sum = 0;
        for (int c = from + 1; c < i; ++c) sum += line.cursorToX(c);
        x.push_back(sum / (i - from - 1));
    }
    bool rising = true, falling = true;
    for (size_t i = 1; i < x.size(); ++i) {
        rising = rising && x[i] > x[i - 1];
        falling = falling && x[i] < x[i - 1];
    }
    return rising || falling;
}
