/*
 * Shows a patient's identity and lets the user edit it, with Data as the one holder of the values.
 * User input goes into Data through a Set_ method, and Show_Model then copies the state of Data
 * back to the widgets, so the handlers need not update each other's controls. The tables at the
 * top tie the enum values to widget names, and Build creates the widgets from them. The
 * constructor builds, themes and translates before it loads Data; the prefill waits until the
 * window is on screen. Pictures, notes, the QR code and the contact file have handlers of their
 * own.
 */
#include "patient_file/form_patient_id.h"

#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

#include "core/app_state.h"
#include "core/module_lng.h"
#include "patient_file/form_patient_common.h"
#include "patient_file/form_patient_id_img.h"
#include "patient_file/module_profile_ops.h"
#include "patient_file/module_qr_card.h"
#include "ui_common/common_dialogue.h"
#include "ui_common/form_controls.h"
#include "ui_common/launchers.h"
#include "ui_common/module_gdi.h"
#include "ui_common/theme_run_script.h"
#include "ui_common/window_launchers.h"

namespace {

using Module_LNG::Translate;

// The caption in English stays in this property, so translating starts from it and not from a text
// that was translated before.
constexpr char English_Property[] = "English";

struct Box_Spec {
    Id_Box Box;
    const char* Name;
};
// The order of the rows is free, because the line edits are stored under the enum value and not
// under the row. Id_Box::Other has no row and so no line edit; the handlers pass it where no box
// is being typed in.
const Box_Spec Box_Specs[] = {
    {Id_Box::First_Name, "Text_FirstName"}, {Id_Box::Father_Name, "Text_FatherName"},
    {Id_Box::Sur_Name, "Text_SurName"},     {Id_Box::Nick_Name, "Text_NickName"},
    {Id_Box::Mobile, "Text_Mobile"},        {Id_Box::Mobile_Note, "Text_MobileNote"},
    {Id_Box::Telephone, "Text_Telephone"},  {Id_Box::Telephone_Note, "Text_TelephoneNote"},
    {Id_Box::Email, "Text_Email"},          {Id_Box::Work, "Text_Work"},
    {Id_Box::Birth, "Text_Birth"},          {Id_Box::Age, "Text_Age"},
    {Id_Box::Adress, "Text_Adress"},        {Id_Box::Note, "Text_Note"},
};

// The eye pair suffix and caption label of each field with a show flag.
const char* const Field_Suffix[] = {"OtherName", "Mobile", "Telephone", "Email",
                                    "Work",      "Birth",  "Adress",    "Note"};
// This list and the suffixes above are indexed by Id_Field, so both must keep the order of that
// enum. Index 5, for example, gives Image_EyeOpen_Birth, Image_EyeClose_Birth and
// Label_DateOfBirth.
const char* const Caption_Name[] = {"Label_OtherName", "Label_Mobile", "Label_Telephone",
                                    "Label_Email",     "Label_Work",   "Label_DateOfBirth",
                                    "Label_Adress",    "Label_Note"};

// The mark pairs: box, ok picture, error picture.
const struct {
    // The names mix "OK" with "Ok" and "Err" with "err". Object names are case-sensitive, so a
    // lookup has to use the exact spelling of the row.
    Id_Box Box;
    const char* Ok;
    const char* Error;
} Mark_Specs[] = {
    {Id_Box::First_Name, "Image_OK_FirstName", "Image_Err_FirstName"},
    {Id_Box::Nick_Name, "Image_Ok_OtherName", "Image_Err_OtherName"},
    {Id_Box::Mobile, "Image_Ok_Mobile", "Image_err_Mobile"},
    {Id_Box::Telephone, "Image_Ok_Telephone", "Image_err_Telephone"},
    {Id_Box::Email, "Image_Ok_Email", "Image_err_Email"},
};

const char* const Info_Names[] = {"Label_CreatVostID",  "Label_CreatUN",
                                  "Label_CreatDate",    "Label_LastChangeVostID",
                                  "Label_LastChangeUN", "Label_LastChangeDate"};
// Matched by position with Info_Names and with the list from Data.Info_Texts(): row 2 puts
// "Created on:" beside Label_CreatDate and the third text. A new row needs its entry in each of
// them, and the loops that count to 6 need changing.
const char* const Info_Captions[] = {
    "Patient ID was created by:", "Username who created it:", "Created on:",
    "Last modified by:",          "Username who edited:",     "Modified on:"};

// Adding the label to the list is what gets it translated later; until then it shows the English
// text. Plain text format keeps characters such as "<" from being read as markup.
QLabel* Fixed_Label(QWidget* parent, const char* name, const char* english, QList<QLabel*>& list) {
    auto* label = new QLabel(QString::fromUtf8(english), parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setProperty(English_Property, QString::fromUtf8(english));
    label->setTextFormat(Qt::PlainText);
    list << label;
    return label;
}

}  // namespace

bool Form_Patient_ID::Edit(QWidget* owner, const QString& PIN, const QString& prefill) {
    // Covers the time the constructor needs for building and loading. The timer in showEvent ends
    // it once the window is up, and the call after exec() ends it in case the dialog closed before
    // that timer ran.
    Module_Profile::Busy(true);
    Form_Patient_ID window(PIN, prefill, owner);
    window.exec();
    Module_Profile::Busy(false);
    return window.Saved();
}

Form_Patient_ID::Form_Patient_ID(const QString& PIN, const QString& prefill, QWidget* owner)
    : QDialog(owner), Data(PIN), Prefill(prefill) {
    setObjectName(QStringLiteral("Form_Patient_ID"));
    setModal(true);
    setWindowFlags(Qt::Dialog | Qt::WindowCloseButtonHint | Qt::WindowTitleHint);
    setProperty(English_Property, QStringLiteral("Patient ID"));
    setWindowTitle(QStringLiteral("Patient ID"));
    // Set before Load_Theme, which reads this window colour and passes it on with the pictures.
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    setAutoFillBackground(true);
    // The order matters: Load_Theme and Translate_Form work on widgets that Build makes, and
    // Show_Model needs both those widgets and the loaded Data.
    Build();
    Load_Theme();
    Translate_Form();
    Data.Load();
    Show_Model();
}

void Form_Patient_ID::Build() {
    for (const Box_Spec& s : Box_Specs) {
        auto* edit = new QLineEdit(this);
        edit->setObjectName(QString::fromLatin1(s.Name));
        Boxes[size_t(s.Box)] = edit;
        Box_Of.insert(edit, s.Box);
        // textEdited comes from the user's typing and not from setText, so Show_Model can write
        // into the boxes without calling Box_Edited again.
        connect(edit, &QLineEdit::textEdited, this, [this, b = s.Box] { Box_Edited(b); });
    }
    // The patient's note keeps its lines, from the file or the pen's editor.
    Module_Fun::Keep_Lines(Box(Id_Box::Note));
    for (const Id_Box number : {Id_Box::Mobile, Id_Box::Telephone, Id_Box::Birth})
        Module_Fun::Number_Box(Box(number));
    Module_Fun::Number_Box(Box(Id_Box::Age), Module_Fun::Box_Reads::Decimals);
    Box(Id_Box::Age)->setMaximumWidth(70);
    Box(Id_Box::Mobile_Note)->setMaximumWidth(140);
    Box(Id_Box::Telephone_Note)->setMaximumWidth(140);

    for (const auto& m : Mark_Specs) {
        QLabel* ok = Patient_Forms::Picture(this, m.Ok, 16, 16);
        QLabel* error = Patient_Forms::Picture(this, m.Error, 16, 16);
        // Both marks start hidden; Show_Model shows the one that fits the state of the box, or
        // neither.
        ok->hide();
        error->hide();
        Ok_Mark.insert(int(m.Box), ok);
        Error_Mark.insert(int(m.Box), error);
        Patient_Forms::On_Click(error, [this] {
            Patient_Forms::Plain_Box(
                this, QMessageBox::Warning,
                Translate(QStringLiteral(
                    "There are one or more other patients who have the same information")));
        });
    }
    // Two pictures stand for one flag. The open eye is visible while the flag is on, so clicking
    // it turns the flag off, and the closed eye does the opposite; Show_Model then swaps them.
    for (int f = 0; f < int(Id_Field::Count); ++f) {
        const QByteArray open = QByteArray("Image_EyeOpen_") + Field_Suffix[f];
        const QByteArray close = QByteArray("Image_EyeClose_") + Field_Suffix[f];
        Eye_Open[size_t(f)] = Patient_Forms::Picture(this, open.constData(), 20, 20);
        Eye_Close[size_t(f)] = Patient_Forms::Picture(this, close.constData(), 20, 20);
        Patient_Forms::On_Click(Eye_Open[size_t(f)], [this, f] {
            Data.Set_Shown(Id_Field(f), false);
            Show_Model();
        });
        Patient_Forms::On_Click(Eye_Close[size_t(f)], [this, f] {
            Data.Set_Shown(Id_Field(f), true);
            Show_Model();
        });
        auto* caption = new QLabel(this);
        caption->setObjectName(QString::fromLatin1(Caption_Name[f]));
        caption->setTextFormat(Qt::PlainText);
        Caption_Label[size_t(f)] = caption;
    }
    // The birth caption is the one field caption with a fixed text. The other seven come from
    // Data.Caption in Show_Model, so they carry no English property and stay out of Fixed_Labels.
    Caption_Label[size_t(Id_Field::Birth)]->setProperty(English_Property,
                                                        QStringLiteral("Date of birth:"));
    Fixed_Labels << Caption_Label[size_t(Id_Field::Birth)];

    Option_Male = new QRadioButton(this);
    Option_Male->setObjectName(QStringLiteral("Option_Male"));
    Option_Female = new QRadioButton(this);
    Option_Female->setObjectName(QStringLiteral("Option_Female"));
    // clicked reports the user's action and not setChecked, so Show_Model can set the buttons
    // without coming back here.
    connect(Option_Male, &QRadioButton::clicked, this, [this] { Gender_Clicked(true); });
    connect(Option_Female, &QRadioButton::clicked, this, [this] { Gender_Clicked(false); });
    QLabel* label_male = Fixed_Label(this, "Label_Male", "Male", Fixed_Labels);
    QLabel* label_female = Fixed_Label(this, "Label_Female", "Female", Fixed_Labels);
    QLabel* image_male = Patient_Forms::Picture(this, "Image_Male", 16, 16);
    QLabel* image_female = Patient_Forms::Picture(this, "Image_Female", 16, 16);
    // The words and pictures are separate widgets, not part of the radio button, so they need
    // click actions of their own. The button itself follows when Show_Model runs.
    for (QLabel* l : {label_male, image_male})
        Patient_Forms::On_Click(l, [this] { Gender_Clicked(true); });
    for (QLabel* l : {label_female, image_female})
        Patient_Forms::On_Click(l, [this] { Gender_Clicked(false); });

    Picture_IMG = Patient_Forms::Picture(this, "Picture_IMG", 96, 96);
    Picture_IMG->setToolTip(QStringLiteral("Patient image"));
    Patient_Forms::On_Click(Picture_IMG, [this] { Picture_Click(); });
    auto* frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("Picture_Frame"));
    frame->setFrameShape(QFrame::StyledPanel);
    auto* frame_layout = new QVBoxLayout(frame);
    frame_layout->setContentsMargins(4, 4, 4, 4);
    frame_layout->addWidget(Picture_IMG);

    Image_EditNote = Patient_Forms::Picture(this, "Image_EditNote", 20, 20);
    Image_EditNote->setToolTip(QStringLiteral("Text editor"));
    Patient_Forms::On_Click(Image_EditNote, [this] { Edit_Note(); });

    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(6);
    // Both marks share one grid cell. A layout gives no room to hidden widgets, so whichever is
    // visible takes the same place.
    const auto mark_cell = [this](Id_Box b) {
        auto* h = new QHBoxLayout;
        h->setSpacing(0);
        h->addWidget(Ok_Mark.value(int(b)));
        h->addWidget(Error_Mark.value(int(b)));
        return h;
    };
    const auto eye_cell = [this](Id_Field f) {
        auto* h = new QHBoxLayout;
        h->setSpacing(0);
        h->addWidget(Eye_Open[size_t(f)]);
        h->addWidget(Eye_Close[size_t(f)]);
        return h;
    };
    int row = 0;
    grid->addWidget(Fixed_Label(this, "Label_FirtName", "First name:", Fixed_Labels), row, 0);
    grid->addWidget(Box(Id_Box::First_Name), row, 1, 1, 2);
    grid->addLayout(mark_cell(Id_Box::First_Name), row, 3);
    // Spans four rows, 0 to 3, beside the boxes from the first name to the nickname. A row
    // inserted among them calls for a larger span.
    grid->addWidget(frame, row, 5, 4, 1, Qt::AlignTop);
    ++row;
    grid->addWidget(Fixed_Label(this, "Label1", "Father name:", Fixed_Labels), row, 0);
    grid->addWidget(Box(Id_Box::Father_Name), row, 1, 1, 2);
    ++row;
    grid->addWidget(Fixed_Label(this, "Label_SecondName", "Surname:", Fixed_Labels), row, 0);
    grid->addWidget(Box(Id_Box::Sur_Name), row, 1, 1, 2);
    ++row;
    grid->addWidget(Caption_Label[size_t(Id_Field::Nick_Name)], row, 0);
    grid->addWidget(Box(Id_Box::Nick_Name), row, 1, 1, 2);
    grid->addLayout(mark_cell(Id_Box::Nick_Name), row, 3);
    grid->addLayout(eye_cell(Id_Field::Nick_Name), row, 4);
    ++row;
    auto* gender = new QHBoxLayout;
    gender->addWidget(Option_Male);
    gender->addWidget(image_male);
    gender->addWidget(label_male);
    gender->addSpacing(24);
    gender->addWidget(Option_Female);
    gender->addWidget(image_female);
    gender->addWidget(label_female);
    gender->addStretch(1);
    grid->addLayout(gender, row, 1, 1, 2);
    ++row;
    grid->addWidget(Caption_Label[size_t(Id_Field::Mobile)], row, 0);
    grid->addWidget(Box(Id_Box::Mobile), row, 1);
    grid->addWidget(Box(Id_Box::Mobile_Note), row, 2);
    grid->addLayout(mark_cell(Id_Box::Mobile), row, 3);
    grid->addLayout(eye_cell(Id_Field::Mobile), row, 4);
    ++row;
    grid->addWidget(Caption_Label[size_t(Id_Field::Telephone)], row, 0);
    grid->addWidget(Box(Id_Box::Telephone), row, 1);
    grid->addWidget(Box(Id_Box::Telephone_Note), row, 2);
    grid->addLayout(mark_cell(Id_Box::Telephone), row, 3);
    grid->addLayout(eye_cell(Id_Field::Telephone), row, 4);
    ++row;
    grid->addWidget(Caption_Label[size_t(Id_Field::Email)], row, 0);
    grid->addWidget(Box(Id_Box::Email), row, 1, 1, 2);
    grid->addLayout(mark_cell(Id_Box::Email), row, 3);
    grid->addLayout(eye_cell(Id_Field::Email), row, 4);
    ++row;
    grid->addWidget(Caption_Label[size_t(Id_Field::Work)], row, 0);
    grid->addWidget(Box(Id_Box::Work), row, 1, 1, 2);
    grid->addLayout(eye_cell(Id_Field::Work), row, 4);
    ++row;
    grid->addWidget(Caption_Label[size_t(Id_Field::Birth)], row, 0);
    grid->addWidget(Box(Id_Box::Birth), row, 1);
    // The age sits in column 2, where the two phone rows have their notes, so the birth box takes
    // column 1 alone.
    grid->addWidget(Box(Id_Box::Age), row, 2, Qt::AlignLeft);
    grid->addLayout(eye_cell(Id_Field::Birth), row, 4);
    ++row;
    grid->addWidget(Caption_Label[size_t(Id_Field::Adress)], row, 0);
    grid->addWidget(Box(Id_Box::Adress), row, 1, 1, 2);
    grid->addLayout(eye_cell(Id_Field::Adress), row, 4);
    ++row;
    grid->addWidget(Caption_Label[size_t(Id_Field::Note)], row, 0);
    grid->addWidget(Box(Id_Box::Note), row, 1, 1, 2);
    grid->addWidget(Image_EditNote, row, 3);
    grid->addLayout(eye_cell(Id_Field::Note), row, 4);
    grid->setColumnStretch(1, 1);
    grid->setColumnMinimumWidth(1, 220);

    Image1 = Patient_Forms::Picture(this, "Image1", 42, 42);
    Image1->setToolTip(QStringLiteral("More"));
    Patient_Forms::On_Click(Image1, [this] { Open_Panel(); });
    Label_Ok = new QPushButton(QStringLiteral("Save"), this);
    Label_Ok->setObjectName(QStringLiteral("Label_Ok"));
    Label_Ok->setProperty(English_Property, QStringLiteral("Save"));
    // Enter in one of the line edits presses this button and so saves the record.
    Label_Ok->setDefault(true);
    Label_Ok->setMinimumWidth(110);
    connect(Label_Ok, &QPushButton::clicked, this, [this] { (void)Save(); });
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(Image1);
    bottom->addStretch(1);
    bottom->addWidget(Label_Ok);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(bottom);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // The information panel slides in over the window; it is no part of the layout.
    Picture_More = new QFrame(this);
    Picture_More->setObjectName(QStringLiteral("Picture_More"));
    Picture_More->setFrameShape(QFrame::Box);
    // The panel lies over the other widgets and has to paint its own background, or they would
    // show through.
    Picture_More->setAutoFillBackground(true);
    QPalette panel = Picture_More->palette();
    panel.setColor(QPalette::Window, QColor(0xF4, 0xF4, 0xF4));
    Picture_More->setPalette(panel);
    auto* info = new QGridLayout(Picture_More);
    // Caption and value are children of the panel and so move and hide with it. The dashes stay
    // until Show_Model writes the texts from Data.
    for (int i = 0; i < 6; ++i) {
        info->addWidget(Fixed_Label(Picture_More, "", Info_Captions[i], Fixed_Labels), i, 0);
        Info_Label[size_t(i)] = new QLabel(QStringLiteral("--------"), Picture_More);
        Info_Label[size_t(i)]->setObjectName(QString::fromLatin1(Info_Names[i]));
        Info_Label[size_t(i)]->setTextFormat(Qt::PlainText);
        info->addWidget(Info_Label[size_t(i)], i, 1);
    }
    Check_LockChanges = new QCheckBox(QStringLiteral("Lock changes."), Picture_More);
    Check_LockChanges->setObjectName(QStringLiteral("Check_LockChanges"));
    Check_LockChanges->setProperty(English_Property, QStringLiteral("Lock changes."));
    // The tick goes straight into Data with no redraw, since no other widget is updated here. It
    // is stored with the record when Data is saved.
    connect(Check_LockChanges, &QCheckBox::toggled, this,
            [this](bool on) { Data.Lock_Checked = on; });
    info->addWidget(Check_LockChanges, 6, 0, 1, 2);
    Image_QR = Patient_Forms::Picture(Picture_More, "Image_QR", 32, 32);
    Image_QR->setToolTip(QStringLiteral("QR code"));
    Image_VCF = Patient_Forms::Picture(Picture_More, "Image_VCF", 32, 32);
    Image_VCF->setToolTip(QStringLiteral("Save VCF file in"));
    Image3 = Patient_Forms::Picture(Picture_More, "Image3", 32, 32);
    Image3->setToolTip(QStringLiteral("Back"));
    auto* icons = new QHBoxLayout;
    icons->addWidget(Image_QR);
    icons->addWidget(Image_VCF);
    icons->addStretch(1);
    icons->addWidget(Image3);
    info->addLayout(icons, 7, 0, 1, 2);
    Patient_Forms::On_Click(Image_VCF, [this] { VCF_Click(); });
    Patient_Forms::On_Click(Image3, [this] { Picture_More->hide(); });
    // The QR window comes with its own part of the program; until then the icon is off.
    Image_QR->setEnabled(bool(Launchers().Show_QR));
    if (Image_QR->isEnabled()) Patient_Forms::On_Click(Image_QR, [this] { QR_Click(); });
    Picture_More->hide();

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    // The short interval makes the slide quick; Open_Panel starts the timer and the last step
    // stops it.
    Timer1->setInterval(1);
    connect(Timer1, &QTimer::timeout, this, [this] {
        // From the lower leading corner up to the top leading corner.
        const bool rtl = layoutDirection() == Qt::RightToLeft;
        // Each tick moves the panel 70 pixels inwards and 50 up. From y = 500, nine ticks bring it
        // to 50; the tenth would give 0, which is below 10, so the panel jumps to the corner and
        // the timer stops. The jump also corrects x, because the sideways steps take no account of
        // the panel's width.
        QPoint at = Picture_More->pos() + QPoint(rtl ? -70 : 70, -50);
        if (at.y() < 10) {
            at = QPoint(rtl ? width() - Picture_More->width() : 0, 0);
            Timer1->stop();
        }
        Picture_More->move(at);
    });
}

void Form_Patient_ID::Load_Theme() {
    // Runs before the colours below are read, so a palette colour that the script changes is the
    // one used for the pictures.
    if (!State().User.Theme.isEmpty()) Module_Theme::Theme_Run_Script(this, QStringLiteral("load"));
    const QColor back = palette().color(QPalette::Window);
    // The icons on the panel get the panel's colour and those on the window the window's, as the
    // two backgrounds differ.
    const QColor panel = Picture_More->palette().color(QPalette::Window);
    const auto load = [](const char* name, QLabel* control, const QColor& colour) {
        Module_Fun::Load_Theme_Picture(QString::fromLatin1(name), control, colour);
    };
    load("16_male", findChild<QLabel*>(QStringLiteral("Image_Male")), back);
    load("16_femle", findChild<QLabel*>(QStringLiteral("Image_Female")), back);
    load("16_female", findChild<QLabel*>(QStringLiteral("Image_Female")), back);
    load("42_menu", Image1, back);
    load("qr", Image_QR, panel);
    load("vcf", Image_VCF, panel);
    load("back", Image3, panel);
    load("edit", Image_EditNote, back);
    for (QLabel* ok : std::as_const(Ok_Mark)) load("16_ok", ok, back);
    for (QLabel* error : std::as_const(Error_Mark)) load("16_error", error, back);
    for (QLabel* eye : Eye_Close) load("eye_invisible", eye, back);
    for (QLabel* eye : Eye_Open) load("eye_visible", eye, back);
}

// Covers the window title, the labels in Fixed_Labels, the two button texts and the tool tips. The
// field captions that come from Data are written by Show_Model instead.
void Form_Patient_ID::Translate_Form() {
    setLayoutDirection(Module_LNG::LNG_Right_To_Left() ? Qt::RightToLeft : Qt::LeftToRight);
    setWindowTitle(Translate(property(English_Property).toString()));
    for (QLabel* label : std::as_const(Fixed_Labels))
        label->setText(Translate(label->property(English_Property).toString()));
    Label_Ok->setText(Translate(QStringLiteral("Save")));
    Check_LockChanges->setText(Translate(QStringLiteral("Lock changes.")));
    for (QWidget* w : findChildren<QWidget*>())
        if (!w->toolTip().isEmpty()) w->setToolTip(Translate(w->toolTip()));
}

// Copies in one direction, from Data to the widgets, and changes nothing in Data. It can therefore
// be called after each change, whether or not a given widget is affected.
void Form_Patient_ID::Show_Model() {
    for (const Box_Spec& s : Box_Specs) {
        QLineEdit* edit = Box(s.Box);
        // setText moves the cursor to the end and drops the undo history. Skipping equal texts
        // lets the user type in the middle of a box although this runs after each keystroke.
        if (edit->text() != Data.Box(s.Box)) edit->setText(Data.Box(s.Box));
    }
    // The two buttons exclude each other, and Qt does not let the checked one be unchecked
    // directly. A change to female therefore takes effect in the second line, which checks
    // Option_Female and so releases Option_Male.
    Option_Male->setChecked(Data.Male());
    Option_Female->setChecked(!Data.Male());
    for (const auto& m : Mark_Specs) {
        // A mark that is neither Ok nor Error hides both pictures.
        Ok_Mark.value(int(m.Box))->setVisible(Data.Mark(m.Box) == Id_Mark::Ok);
        Error_Mark.value(int(m.Box))->setVisible(Data.Mark(m.Box) == Id_Mark::Error);
    }
    for (int f = 0; f < int(Id_Field::Count); ++f) {
        Eye_Open[size_t(f)]->setVisible(Data.Shown(Id_Field(f)));
        Eye_Close[size_t(f)]->setVisible(!Data.Shown(Id_Field(f)));
        if (Id_Field(f) != Id_Field::Birth)
            Caption_Label[size_t(f)]->setText(Data.Caption(Id_Field(f)));
    }
    const QStringList info = Data.Info_Texts();
    // value(i) gives an empty text for a position past the end, so a list shorter than six blanks
    // the remaining labels.
    for (int i = 0; i < 6; ++i) Info_Label[size_t(i)]->setText(info.value(i));
    {
        // Without the blocker, setChecked would fire toggled and write to Data.Lock_Checked while
        // it is being shown.
        const QSignalBlocker block(Check_LockChanges);
        Check_LockChanges->setChecked(Data.Lock_Checked);
    }
    Check_LockChanges->setEnabled(Data.Lock_Enabled());
    // The picture is read again only when its serial differs from the one last drawn; otherwise
    // each keystroke would load the image file.
    if (Drawn_Picture != Data.Picture_Serial()) {
        Drawn_Picture = Data.Picture_Serial();
        int w = Picture_IMG->width(), h = Picture_IMG->height();
        const QImage picture = Module_GDI::Load_Image_Picture(
            Data.Picture_File(), w, h, palette().color(QPalette::Window), false);
        // A null image empties the label, so no earlier picture is left standing.
        Picture_IMG->setPixmap(picture.isNull() ? QPixmap() : QPixmap::fromImage(picture));
    }
}

void Form_Patient_ID::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // A window can be shown more than once, for example after it was hidden. The prefill must run
    // a single time, or it could overwrite what the user has typed since.
    if (Shown_Once) return;
    Shown_Once = true;
    // Once the window is up: the normal pointer, and the registration text into the boxes.
    QTimer::singleShot(0, this, [this] {
        Module_Profile::Busy(false);
        Data.Set_Visible(true);
        // Id_Box::Other says that no box has the focus, as this text does not come from typing.
        Data.Apply_Prefill(Prefill, Id_Box::Other);
        Show_Model();
    });
}

// The new text goes to Data first, and Show_Model then refreshes the marks and whatever other box
// Data has changed. The edited box itself is left alone as long as Data keeps the text as typed.
void Form_Patient_ID::Box_Edited(Id_Box box) {
    // The box being typed in has the focus.
    Data.Set_Box(box, Box(box)->text(), box);
    Show_Model();
}

// Serves the radio buttons as well as the words and pictures beside them. A click on the gender
// already set simply stores the same value again.
void Form_Patient_ID::Gender_Clicked(bool male) {
    Data.Set_Male(male, Id_Box::Other);
    Show_Model();
}

void Form_Patient_ID::Picture_Click() {
    // Without a patient record there is nothing to attach a picture to, so the click does nothing.
    if (!Data.Found()) return;
    if (Module_Profile::Is_Unsaved_New_Patient(Data.PIN())) {
        // Not on disk yet: the choice is kept and written with the identity.
        QString value = Data.Has_Pending_Image() ? Data.Pending_Image() : QString();
        // The chooser starts from the picture picked earlier, if there is one. When it returns
        // false the pending choice stays as it was.
        if (Form_Patient_ID_IMG::Choose(this, Data.PIN(), false, value))
            Data.Set_Pending_Image(value);
    } else {
        QString value;
        (void)Form_Patient_ID_IMG::Choose(this, Data.PIN(), true, value);
        // For a patient already stored the result is not looked at: the picture is reloaded after
        // each visit, and Show_Model redraws it if the serial has moved.
        Data.Reload_Picture();
    }
    Show_Model();
}

void Form_Patient_ID::QR_Click() {
    const auto& show = Launchers().Show_QR;
    // An empty launcher slot is skipped, as calling an empty std::function would throw.
    if (show) show(Data.Card_Text(), QString(), QString());
}

// Does the export without a dialog or message and returns the outcome as text, leaving VCF_Click
// to ask for the path and to report. An empty text means success.
QString Form_Patient_ID::Export_VCard_To(const QString& chosen_path) {
    const QString path = Module_Profile::VCard_Path(chosen_path);
    return Module_Profile::Write_VCard_File(path, Data.Card_Text());
}

void Form_Patient_ID::VCF_Click() {
    const QString chosen = Module_CommonDialogue::Open_Save_Dialog(
        this, Module_CommonDialogue::Dialog_Kind::Backups_Exports, true,
        Translate(QStringLiteral("Save VCF file in")), QStringLiteral("VCF files|*.vcf*"),
        Data.Export_Name(), QStringLiteral("vcf"));
    if (chosen.isEmpty()) return;
    // Three outcomes are told apart: an empty text is reported as "done", the word "Error" is a
    // key that gets translated, and another text is shown as it came.
    const QString outcome = Export_VCard_To(chosen);
    if (outcome.isEmpty())
        Patient_Forms::Plain_Box(this, QMessageBox::Information, Translate(QStringLiteral("done")));
    else if (outcome == QLatin1String("Error"))
        Patient_Forms::Plain_Box(this, QMessageBox::Critical, Translate(outcome));
    else
        Patient_Forms::Plain_Box(this, QMessageBox::Critical, outcome);
}

void Form_Patient_ID::Edit_Note() {
    const QString note = Module_Fun::Show_Text_Editor(Box(Id_Box::Note)->text(), this, 0);
    // The text has to go through Data. Writing it into the box with setText would not emit
    // textEdited, so Data would miss the change and the next Show_Model would put the old note
    // back.
    Data.Set_Box(Id_Box::Note, note, Id_Box::Other);
    Show_Model();
}

void Form_Patient_ID::Open_Panel() {
    // The panel is in no layout, so it must be sized by hand, and before the move, because the
    // start position uses its width.
    Picture_More->adjustSize();
    // Starts just outside the lower leading corner: a panel 300 wide begins at x = -300, or at the
    // window's right edge in a right-to-left language.
    Picture_More->move(layoutDirection() == Qt::RightToLeft ? width() : -Picture_More->width(),
                       height());
    Picture_More->show();
    // Puts the panel above its sibling widgets, which would otherwise be able to cover it.
    Picture_More->raise();
    Timer1->start();
}

bool Form_Patient_ID::Save() {
    // With another outcome the window stays open and the entries are kept. Was_Saved is set before
    // accept(), since Edit reads it as soon as exec() returns.
    if (Data.Save() != Identity_Model::Save_Outcome::Saved) return false;
    Was_Saved = true;
    accept();
    return true;
}

namespace Module_Profile {

// Lets callers open the dialog through Module_Profile without knowing the form class. The
// arguments come in another order than in Edit: here the PIN is first and the owner second.
bool Open_Patient_ID(const QString& PIN, QWidget* owner, const QString& prefill) {
    return Form_Patient_ID::Edit(owner, PIN, prefill);
}

}  // namespace Module_Profile
