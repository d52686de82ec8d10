/*
 * Keeps the range, value, thumb and content offset of a scroll bar in step. Changes to the range
 * or value end in Placement, which clamps the value and derives both positions from it. Drag turns
 * pointer movement into a value, and Wheel_Step reuses Press and Drag, so it too needs the track
 * shown.
 */
#include "patient_file/profile_scroll_bar.h"

#include <algorithm>

Profile_Scroll_Bar::Profile_Scroll_Bar(Kind kind, int track_height)
    : Bar(kind), Track_H(track_height) {
    Set_Max(Maximum);
}

void Profile_Scroll_Bar::Placement() {
    // Out-of-range values are replaced by the bound they passed.
    Current = std::clamp(Current, Minimum, std::max(Minimum, Maximum));
    const double room = Track_H - Thumb_H;
    // Testing the two ends first also keeps the division below from meeting an empty range.
    if (Current == Minimum)
        Thumb_Y = 0;
    else if (Current == Maximum)
        Thumb_Y = room;
    else
        Thumb_Y = (Current - Minimum) / (Maximum - Minimum) * room;
    Frame_Y = -Current;
}

void Profile_Scroll_Bar::Set_Min(double minimum) {
    Minimum = minimum;
    if (Minimum > Current) Current = Minimum;
    if (Maximum < Current) Current = Maximum;
    Placement();
}

void Profile_Scroll_Bar::Set_Max(double maximum) {
    Maximum = maximum;
    Set_Min(Minimum);
    // The thumb loses one pixel per unit of range, down to 20: a track of 300 gives 200 for a
    // range of 100 and 20 for a range of 400.
    Thumb_H = std::max(20.0, Track_H - (Maximum - Minimum));
    Placement();
}

void Profile_Scroll_Bar::Set_Value(double value) {
    Current = value;
    Placement();
}

void Profile_Scroll_Bar::Track_Resize(int track_height) {
    Track_H = track_height;
    Set_Max(Maximum);
}

void Profile_Scroll_Bar::Press(double y_twips) {
    Press_Y = y_twips;
}

void Profile_Scroll_Bar::Drag(int buttons, double y_twips) {
    if (buttons != 1 || !Track_Shown) return;
    const double room = Track_H - Thumb_H;
    // Twips become pixels here: a press at 400 and a move to 750 shift the thumb by 350 / 15,
    // about 23 pixels.
    double top = Thumb_Y + (y_twips - Press_Y) / Twips_Per_Pixel;
    if (top < 0) top = Bar == Kind::Health ? Thumb_Y : 1;
    if (top > room) top = room;
    if (room == 0) return;
    Set_Value(Minimum + (Maximum - Minimum) * top / room);
}

void Profile_Scroll_Bar::Wheel_Step(bool up) {
    Press(400);
    Drag(1, up ? 50 : 750);
}
