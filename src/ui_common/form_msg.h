#pragma once

#include <QDialog>

class QLabel;
class QPushButton;
class QTimer;
class QWidget;

// The program's message window, filled by Module_Fun::Show_MSG. The chosen button goes to
// Ui_Common_State::MSG_Result.
class Form_MSG : public QDialog {
    Q_OBJECT
  public:
    explicit Form_MSG(QWidget* parent = nullptr);

    void Translate_Form();
    // Text of the message; the window grows with it.
    void Set_Text(const QString& text);
    void Set_Title(const QString& title);
    void Set_Backgrounds(const QColor& back, const QColor& bar_back);
    // Button 1 to 3 (4 exists, hidden, for Enter with default 4); an empty caption hides it.
    void Set_Button(int index, const QString& caption, const QColor& text, const QColor& fill);
    void Set_Icon(int icon_kind, const QColor& back);
    void Set_Link(const QString& text, const QString& target, const QColor& colour, int flag);
    void Set_Default_Button(int button);
    void Set_Auto_Close(int auto_close_ms);
    void Arrnge_Itm();

    QLabel* Image_Ico;
    QLabel* Label_Title;
    QLabel* Label_Text;
    QLabel* Label_URL;
    QLabel* Label_URL_Website;
    QLabel* Label_URL_Close;
    QLabel* Label_Def;
    QWidget* Picture1;
    QPushButton* Label1;
    QPushButton* Label2;
    QPushButton* Label3;
    QPushButton* Label4;
    QTimer* Timer1;

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void Choose(int button);
    QWidget* Message_Area;
};
