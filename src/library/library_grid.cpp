#include "library/library_grid.h"

#include "core/module_lng.h"

namespace Library_Grid {

namespace {
constexpr int First_Left = 8;
constexpr int Cover_Offset = 9;
constexpr int Mark_Offset = 16;
constexpr int Caption_Top = 216;
constexpr int Bottom_Margin = 8;

QRect Mirrored(const QRect& r, int width) {
    return QRect(width - r.x() - r.width(), r.y(), r.width(), r.height());
}
}  // namespace

std::vector<Item_Place> Places(int count, int grid_width, bool right_to_left) {
    std::vector<Item_Place> places;
    if (count <= 0) return places;
    places.reserve(size_t(count));
    int left = First_Left, top = 0;
    for (int n = 0; n < count; ++n) {
        if (n > 0) {
            left += Frame_Width + Column_Gap;
            if (grid_width - Frame_Width < left) {
                top += Row_Step;
                left = First_Left;
            }
        }
        Item_Place p;
        p.Frame = QRect(left, top, Frame_Width, Frame_Height);
        p.Cover = QRect(left + Cover_Offset, top + Cover_Offset, Cover_Width, Cover_Height);
        p.Mark = QRect(left + Mark_Offset, top + Mark_Offset, Mark_Size, Mark_Size);
        // Item 0's caption keeps its design place, 8 left of its frame.
        p.Caption = QRect(n == 0 ? 0 : left, top + Caption_Top, Caption_Width, Caption_Height);
        if (right_to_left) {
            for (QRect* r : {&p.Frame, &p.Cover, &p.Mark, &p.Caption})
                *r = Mirrored(*r, grid_width);
        }
        places.push_back(p);
    }
    return places;
}

int Grid_Height(const std::vector<Item_Place>& places) {
    const int caption_top = places.empty() ? Caption_Top : places.back().Caption.top();
    return caption_top + Caption_Height + Bottom_Margin;
}

int Scroll_Max(int grid_height, int area_height) {
    return grid_height > area_height ? grid_height - area_height : 0;
}

Item_Look Look(Module_Library::Book_State state) {
    using Module_Library::Book_State;
    switch (state) {
        case Book_State::In_Library:
            return {true, true, QStringLiteral("This book has been downloaded before"),
                    QColor(0x00, 0xC0, 0x00)};
        case Book_State::Missing:
            return {true, false, QStringLiteral("The book was not found"),
                    QColor(0xFF, 0x00, 0x00)};
        case Book_State::Not_In_Library:
            break;
    }
    return {false, false, QStringLiteral("Click to download"), QColor(0x1D, 0x2B, 0x6D)};
}

QString Tooltip(const QString& caption, const Item_Look& look) {
    return caption + QStringLiteral(" (") + Module_LNG::Translate(look.Mark_Text) +
           QLatin1Char(')');
}

}  // namespace Library_Grid
