#pragma once

#include <QDialog>

class QLabel;

// The kind of a new database: a click on a choice hands "local", "cloud", "remote" or
// "import" to Users_State::Selected_DB_Type and closes the window.
class Form_DB_Types : public QDialog {
    Q_OBJECT
  public:
    explicit Form_DB_Types(QWidget* parent = nullptr);
    void Translate_Form();
    // The descriptions as they read, Titles and Descriptions in the order of the choices.
    const QList<QLabel*>& Description_Labels() const { return Descriptions; }

    QLabel* Label_Head;
    QLabel* Image_Local;
    QLabel* Image_Cloud;
    QLabel* Image_Remote;
    QLabel* Image_Import;
    QLabel* Label_Sel_Local;
    QLabel* Label_Sel_Cloud;
    QLabel* Label_Sel_Remote;
    QLabel* Label_Sel_Import;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // Each choice as high as its description's lines, wrapped to the window's width.
    void Place_Choices();

    QList<QLabel*> Titles;
    QList<QLabel*> Images;
    QList<QLabel*> Areas;
    QList<QLabel*> Descriptions;
};
