#pragma once

#include <QString>
#include <QStringList>
#include <array>
#include <vector>

// The boxes of the identity editor. None: no control has the focus (the window is
// loading); Other: a control that is not one of the boxes has it.
enum class Id_Box {
    None,
    Other,
    First_Name,
    Father_Name,
    Sur_Name,
    Nick_Name,
    Mobile,
    Mobile_Note,
    Telephone,
    Telephone_Note,
    Email,
    Work,
    Birth,
    Age,
    Adress,
    Note,
    Count
};

// The eight fields with a show flag and the seven with a title, in the window's order.
enum class Id_Field { Nick_Name, Mobile, Telephone, Email, Work, Birth, Adress, Note, Count };

// The mark beside a box under a duplicate rule.
enum class Id_Mark { Hidden, Ok, Error };

// The identity editor without its widgets: the box texts and gender go in; the duplicate
// marks, the age and birth that follow from each other, and the picture to show come out.
// The window shows what the model holds after every change.
class Identity_Model {
  public:
    // The patient of that PIN; a PIN not in the table gives a model that saves nothing.
    explicit Identity_Model(const QString& PIN);

    // Fills the boxes from the record; each filled box runs its rule, as while the window
    // loads (no focus: the age and birth rules wait), then the stored gender is selected.
    void Load();

    const QString& PIN() const { return Pin; }
    int Slot() const { return Slot_Index; }
    bool Found() const { return Slot_Index >= 0; }

    const QString& Box(Id_Box box) const { return Boxes[size_t(box)]; }
    // A box's text changed, with the focus where it is; a text equal to the box's is no
    // change.
    void Set_Box(Id_Box box, const QString& text, Id_Box focus);
    bool Male() const { return Is_Male; }
    // A gender selected by a click or by the first-name guess.
    void Set_Male(bool male, Id_Box focus);

    // First_Name (the complete name), Nick_Name, Mobile, Telephone, Email.
    Id_Mark Mark(Id_Box box) const { return Marks[size_t(box)]; }

    bool Shown(Id_Field field) const { return Shown_Flags[size_t(field)]; }
    void Set_Shown(Id_Field field, bool shown) { Shown_Flags[size_t(field)] = shown; }
    // The caption in front of a titled field, in the current language (Birth has none).
    const QString& Caption(Id_Field field) const { return Captions[size_t(field)]; }

    bool Lock_Checked = false;
    // Only the user who created the patient may lock or unlock it.
    bool Lock_Enabled() const { return Lock_Can_Change; }

    // Once the window is visible a typed age or a gender draws the default picture.
    void Set_Visible(bool visible) { Visible = visible; }
    // The picture file the window shows; Picture_Serial grows whenever it changes.
    const QString& Picture_File() const { return Picture; }
    int Picture_Serial() const { return Picture_Changes; }
    // The picture chosen for a patient not yet saved: kept here, written with the identity.
    void Set_Pending_Image(const QString& img_value);
    bool Has_Pending_Image() const { return Pending_Set; }
    const QString& Pending_Image() const { return Pending_Img; }
    // The picture as the record (or the pending choice) gives it.
    void Reload_Picture();
    bool Is_Default_Picture() const;

    // The registration text of a waiting-room request: eleven stored texts joined by "@".
    // A missing or undecodable field leaves its box as it is.
    void Apply_Prefill(const QString& prefill, Id_Box focus);

    // The six lines of the information panel: creator, creating user, creation date, last
    // changer, last changing user, last change date.
    QStringList Info_Texts() const;

    // The complete name from the boxes, and the contact card of the boxes.
    QString Box_Complete_Name() const;
    QString Card_Text() const;
    // The name proposed for the card's file: the stored complete name.
    QString Export_Name() const;

    enum class Save_Outcome { Saved, No_Patient, Locked, Refused, Failed };
    // Writes the boxes into the record and the patient file ("id_change"); files the first
    // name under the gender. Every refusal is shown; the record stays as it was.
    Save_Outcome Save();

  private:
    void Name_Rule(Id_Box focus);
    void Single_Field_Rule(Id_Box box);
    // The box's field (the mobile or the telephone) of every slot in Latin digits.
    const std::vector<QString>& Numbers_Of(Id_Box box);
    void Age_Rule(Id_Box focus);
    void Birth_Rule(Id_Box focus);
    void Draw_Default_Picture(double age);
    void Set_Picture(const QString& file);

    QString Pin;
    int Slot_Index = -1;
    std::array<QString, size_t(Id_Box::Count)> Boxes;
    std::array<Id_Mark, size_t(Id_Box::Count)> Marks{};
    std::array<bool, size_t(Id_Field::Count)> Shown_Flags{};
    std::array<QString, size_t(Id_Field::Count)> Captions;
    bool Is_Male = false;
    bool Visible = false;
    bool Lock_Can_Change = false;
    QString Picture;
    int Picture_Changes = 0;
    bool Pending_Set = false;
    QString Pending_Img;
    // Made again only when the table has changed (Patient_Table::Changes), so that a keystroke
    // compares the typed number with these alone, as the other boxes compare with the records.
    struct Number_Copies {
        quint64 Synced_At = 0;
        std::vector<QString> Texts;
    };
    std::array<Number_Copies, 2> Numbers;  // the mobiles, the telephones
};

namespace Module_Profile {

// The age box's text for a birth text: "0" for an empty, unreadable or future date, else
// the completed years, at least 1.
QString Age_Text(const QString& birth);
// True when the typed text names a first name of the list exactly.
bool Name_In_List(const QString& name, bool male);

}  // namespace Module_Profile
