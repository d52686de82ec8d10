#pragma once

// One vertical scroll bar of the patient file window, kept as numbers: maximum, minimum and
// value, the track and thumb in pixels, and the content frame the value moves up. Both bars
// of the window are one of these; the health bar also carries the add row under its list.
class Profile_Scroll_Bar {
  public:
    enum class Kind { Health, Visits };
    // Pointer positions of the thumb's mouse events come in twips.
    static constexpr double Twips_Per_Pixel = 15.0;

    Profile_Scroll_Bar(Kind kind, int track_height);

    Kind Bar_Kind() const { return Bar; }
    double Max() const { return Maximum; }
    double Min() const { return Minimum; }
    double Value() const { return Current; }
    double Thumb_Top() const { return Thumb_Y; }
    double Thumb_Height() const { return Thumb_H; }
    int Track_Height() const { return Track_H; }
    double Frame_Top() const { return Frame_Y; }
    bool Shown() const { return Track_Shown; }

    void Set_Max(double maximum);
    void Set_Min(double minimum);
    void Set_Value(double value);
    void Track_Resize(int track_height);
    void Set_Shown(bool shown) { Track_Shown = shown; }

    // The visits panel places thumb and frame itself after a redraw, the value untouched.
    void Place_Thumb(double top) { Thumb_Y = top; }
    void Place_Frame(double top) { Frame_Y = top; }

    // The health list's height, for the add row that follows it 8 pixels below.
    void Set_Frame_Height(double height) { Frame_H = height; }
    double Add_Row_Top() const { return Frame_Y + Frame_H + 8; }

    // A press on the thumb at y twips within it, any button.
    void Press(double y_twips);
    // A move over the thumb with that button state (1 the left button alone) at y twips.
    void Drag(int buttons, double y_twips);
    // One wheel step of the timeline: a press at 400 and a left drag to 50 (up) or 750.
    void Wheel_Step(bool up);

  private:
    void Placement();

    Kind Bar;
    double Maximum = 100;
    double Minimum = 0;
    double Current = 0;
    int Track_H;
    double Thumb_H = 20;
    double Thumb_Y = 0;
    double Frame_Y = 0;
    double Frame_H = 0;
    double Press_Y = 0;
    bool Track_Shown = false;
};
