#pragma once

#include <QDialog>
#include <QHash>
#include <array>

#include "patient_file/identity_model.h"

class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTimer;

// The identity editor of one patient: the boxes show an Identity_Model; Save writes it.
class Form_Patient_ID : public QDialog {
    Q_OBJECT
  public:
    // Shows the editor modally for the PIN, owned by the window given; the prefill is a
    // waiting-room registration text or "". True when the identity was saved.
    static bool Edit(QWidget* owner, const QString& PIN, const QString& prefill);

    Form_Patient_ID(const QString& PIN, const QString& prefill, QWidget* owner = nullptr);
    void Translate_Form();
    void Load_Theme();
    // Writes the card of the boxes to the path (".vcf" added when missing) and says how it
    // went; "" when done.
    QString Export_VCard_To(const QString& chosen_path);
    // The editor's model (for the picture chooser and the tests).
    Identity_Model& Model() { return Data; }
    // Save as the "Save" button runs it; true when the window closed saved.
    bool Save();
    bool Saved() const { return Was_Saved; }

    QLineEdit* Box(Id_Box box) const { return Boxes[size_t(box)]; }
    QRadioButton* Option_Male;
    QRadioButton* Option_Female;
    QLabel* Picture_IMG;
    QCheckBox* Check_LockChanges;
    QFrame* Picture_More;
    QLabel* Image1;
    QLabel* Image_QR;
    QLabel* Image_VCF;
    QLabel* Image3;
    QLabel* Image_EditNote;
    QPushButton* Label_Ok;

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    void Build();
    void Show_Model();
    void Box_Edited(Id_Box box);
    void Gender_Clicked(bool male);
    void Picture_Click();
    void QR_Click();
    void VCF_Click();
    void Edit_Note();
    void Open_Panel();

    Identity_Model Data;
    QString Prefill;
    bool Was_Saved = false;
    bool Shown_Once = false;
    int Drawn_Picture = -1;
    std::array<QLineEdit*, size_t(Id_Box::Count)> Boxes{};
    QHash<QLineEdit*, Id_Box> Box_Of;
    // Ok and error marks by box; open and closed eyes by field; captions by field.
    QHash<int, QLabel*> Ok_Mark, Error_Mark;
    std::array<QLabel*, size_t(Id_Field::Count)> Eye_Open{}, Eye_Close{}, Caption_Label{};
    std::array<QLabel*, 6> Info_Label{};
    QList<QLabel*> Fixed_Labels;
    QTimer* Timer1;
};

namespace Module_Profile {

// Opens the identity editor for the PIN (modal, owned by the window given).
bool Open_Patient_ID(const QString& PIN, QWidget* owner, const QString& prefill);

}  // namespace Module_Profile
