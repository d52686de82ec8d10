#pragma once

#include <QColor>
#include <QDialog>
#include <QHash>
#include <QList>
#include <functional>
#include <utility>

#include "users_settings/form_users_common.h"
#include "users_settings/module_db_set.h"

class QAbstractButton;
class QGridLayout;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

// What the property windows of a database share: the name, type, id, owner and users of
// its info file, the save and the export. The window works on its own copy of the file's
// fields; the file changes only through a save the service accepted.
class Form_DB_Set_Common : public QDialog {
    Q_OBJECT
  public:
    // type: the type a save writes ("local", "cloud" or "related").
    Form_DB_Set_Common(const QString& type, QWidget* parent);
    // Fills the window from the catalogue entry at the index.
    void Load_DB_Set(int index);
    void Translate_Form();
    // The click of Save.
    void Save();
    // The export to a container file.
    void Export();

    QLineEdit* Text_Name;
    QLabel* Label_Type;
    QLabel* Label_IN;
    QLabel* Label_Owner;
    QListWidget* List_Users_Show;
    QPushButton* Label_Ok;
    QPushButton* Label_Export = nullptr;

    // The database as the window holds it (List_Users_UIN / List_Users_Per and the
    // remote-access rows, parallel to the shown lists).
    Module_DB_Set::DB_Settings DB;

  protected:
    // A caption whose English text is translated with the window.
    QLabel* Caption(const char* text);
    // A theme picture of that size that runs the action when clicked.
    QLabel* Picture(const char* object, const char* theme, const QColor& back, int size,
                    std::function<void()> click);
    // The action runs after the click, once the event has been handled.
    void On_Click(QWidget* control, std::function<void()> click);
    bool eventFilter(QObject* watched, QEvent* event) override;
    void Translated(QAbstractButton* button, const char* text);
    // Fills the controls a window adds from DB.
    virtual void Load_Own() {}
    // Takes the typed values a window adds into the copy a save writes; an English message
    // refuses the save.
    virtual QString Take_Own(Module_DB_Set::DB_Settings& into) {
        (void)into;
        return {};
    }
    // Shows the reason a database that cannot be written back is refused; true when it is.
    bool Refused() const;

    const QString Save_Type;
    QGridLayout* Grid;
    Module_Users::Picture_Button Ok_Button;

  private:
    QHash<QObject*, std::function<void()>> Clicks;
    QString Title_Text;
    QList<std::pair<QWidget*, QString>> Captions;
};
