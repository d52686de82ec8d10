#pragma once

#include <QDialog>
#include <QString>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The properties of one attachment: title, note, type and teeth, with Open, Open with,
// Share and Remove. It keeps the patient's PIN and the attachment's IN and finds both
// again before every write.
class Form_Att_Prop : public QDialog {
    Q_OBJECT
  public:
    explicit Form_Att_Prop(QWidget* parent = nullptr);
    void Translate_Form();
    // False, after "Cann't find this attachment!", when the patient has no such attachment.
    bool Load_Att_Prop(const QString& slot, const QString& in);

    QLabel *Label_PID, *Label_PIN, *Label_Att_Indx, *Label_FN;
    QLineEdit *Text_Title, *Text_Note, *Text_Date, *Text_User, *Text_FileName;
    QComboBox* Combo_Type;
    QPushButton *Label_TeethVisible, *Label_TeethTarget, *Image_DescEdit;
    QPushButton *Label_Open_Over, *Label_OpenWith_Over, *Label_Remove_Over, *Label_Share_Over;
    QPushButton* Label_Ok;

    void Save();
    void Open(bool with_other_program);
    void Remove();
    void Share();

  private:
    // The attachment's position now, -1 (after the message) when the patient or the
    // attachment has gone.
    int Find_Again();
    QString IN, Ext, Type;
};

namespace Module_Fun {
// The properties dialog of the attachment (the first IN that is not empty) of the patient
// at that slot, modal; returns when it has closed.
void Show_Att_Prop(QWidget* owner, const QString& slot, const QString& in,
                   const QString& in2 = QString());
}  // namespace Module_Fun
