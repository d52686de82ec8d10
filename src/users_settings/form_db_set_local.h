#pragma once

#include "users_settings/form_db_set_common.h"

class QCheckBox;
class QLabel;
class QListWidget;
class QPushButton;

// The properties of a local database (and, as Form_DB_Set_Cloud, of a cloud one): the
// shared fields, the practice's account, the remote-access entries and, for a local
// database, removal and the reconciliation with the web service.
class Form_DB_Set_Local : public Form_DB_Set_Common {
    Q_OBJECT
  public:
    explicit Form_DB_Set_Local(QWidget* parent = nullptr) : Form_DB_Set_Local(false, parent) {}

    // Adds a remote-access entry (the click of Image_Remote_Add).
    void Add_Remote_Access();
    // Shows the id and access code of the selected remote-access entry.
    void Show_Remote_Access();
    // Local window: removes the database to the recovery folder / reconciles it.
    void Remove();
    void Sync();

    QLabel* Label_VostID;
    QLabel* Image_Copy_ID;
    QLabel* Image_Copy_VostID;
    QLabel* Image_Remote_Add;
    QListWidget* List_RA_Show;
    // Local window only.
    QLabel* Image_Remove = nullptr;
    QLabel* Image_Sync = nullptr;
    QLabel* Image_Export = nullptr;
    QLabel* Label_Remove_Over = nullptr;
    QLabel* Label_Sync_Over = nullptr;
    QLabel* Label_Export_Over = nullptr;
    QWidget* Picture_Sync = nullptr;
    QLabel* Label_Sync = nullptr;
    QPushButton* Command1 = nullptr;

  protected:
    Form_DB_Set_Local(bool cloud, QWidget* parent);
    void Load_Own() override;
};

class Form_DB_Set_Cloud : public Form_DB_Set_Local {
    Q_OBJECT
  public:
    explicit Form_DB_Set_Cloud(QWidget* parent = nullptr) : Form_DB_Set_Local(true, parent) {}
};

// The id and access code of one remote-access entry, to be handed to the other practice.
class Form_DB_Set_Local_Remote : public QDialog {
    Q_OBJECT
  public:
    explicit Form_DB_Set_Local_Remote(QWidget* parent = nullptr);
    void Translate_Form();

    QLabel* Label_ID;
    QLabel* Label_Code;
    QLabel* Image_Copy_ID;
    QLabel* Image_Copy_AC;
    QCheckBox* Check1;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QList<std::pair<QWidget*, QString>> Captions;
};

namespace Module_Users {
// Puts the text on the clipboard; the wait pointer for half a second is the confirmation.
void Copy_Text(const QString& text);
}  // namespace Module_Users
