#pragma once

#include <QDialog>
#include <QList>
#include <QStringList>
#include <functional>

#include "users_settings/form_users_common.h"

class QGridLayout;
class QLabel;
class QPushButton;
class QTimer;

namespace Module_Users {
// The cover of a settings window while it prepares itself: a panel over the whole window
// with the theme picture centred, and the 1 ms timer that runs prepare once, on its first
// tick with the window visible.
struct Splash {
    QWidget* Panel;
    QLabel* Image;
    QTimer* Timer;
};
Splash Make_Splash(QWidget* window, const QString& picture, std::function<void()> prepare);
}  // namespace Module_Users

// What the practice settings pages share: captioned rows, the "Save" picture button, Enter
// to save and Escape to close without saving.
class Settings_Page : public QDialog {
    Q_OBJECT
  public:
    Settings_Page(QWidget* parent, const char* object_name, const char* caption);
    // The shared translation: caption, row captions, the button; mirrored for a
    // right-to-left language.
    virtual void Translate_Form();
    virtual void Save() = 0;

    Module_Users::Picture_Button Button_Ok;
    QPushButton* Label_Ok;

  protected:
    // A row: the caption (translated with the page) and its control; returns the caption.
    QLabel* Add_Row(const char* caption, QWidget* control, const char* hint = nullptr);
    // The button under the rows; call once the rows are in.
    void Finish_Rows();
    void keyPressEvent(QKeyEvent* event) override;

    QGridLayout* Grid;

  private:
    const char* Caption;
    QList<QLabel*> Captions;
    QStringList Caption_Texts;
};
