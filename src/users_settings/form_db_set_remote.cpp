#include "users_settings/form_db_set_remote.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "ui_common/form_controls.h"

Form_DB_Set_Remote::Form_DB_Set_Remote(QWidget* parent)
    : Form_DB_Set_Common(QStringLiteral("related"), parent) {
    setObjectName(QStringLiteral("Form_DB_Set_Remote"));
    Label_Local_ID = Module_Users::Make_Value_Label(this, QStringLiteral("Label_Local_ID"));

    Option_Local = new QRadioButton(this);
    Option_Local->setObjectName(QStringLiteral("Option_Local"));
    Translated(Option_Local, "Local");
    Option_Cloud = new QRadioButton(this);
    Option_Cloud->setObjectName(QStringLiteral("Option_Cloud"));
    Translated(Option_Cloud, "Cloud");
    Option_Local->setChecked(true);
    auto* kinds = new QHBoxLayout;
    kinds->addWidget(Option_Local);
    kinds->addWidget(Option_Cloud);
    kinds->addStretch();

    const auto box = [this](const char* name) {
        auto* edit = new QLineEdit(this);
        edit->setObjectName(QString::fromLatin1(name));
        // An account, a database's number and the code the program gave it.
        Module_Fun::Number_Box(edit);
        return edit;
    };
    Text_Remote_VostID = box("Text_Remote_VostID");
    Text_Remote_DB_IN = box("Text_Remote_DB_IN");
    TextRemote_Access_Code = box("TextRemote_Access_Code");

    Grid->addWidget(Caption("Remote access:"), 8, 0, 1, 2);
    Grid->addWidget(Caption("Local id:"), 9, 0);
    Grid->addWidget(Label_Local_ID, 9, 1);
    Grid->addWidget(Caption("Remote type:"), 10, 0);
    Grid->addLayout(kinds, 10, 1);
    Grid->addWidget(Caption("Remote Vostrika ID:"), 11, 0);
    Grid->addWidget(Text_Remote_VostID, 11, 1);
    Grid->addWidget(Caption("Remote database id:"), 12, 0);
    Grid->addWidget(Text_Remote_DB_IN, 12, 1);
    Grid->addWidget(Caption("Access code:"), 13, 0);
    Grid->addWidget(TextRemote_Access_Code, 13, 1);

    // What a connection check should verify is not settled: the link does nothing.
    Label_Check_Connection = Module_Users::Make_Link(this, QStringLiteral("Label_Check_Connection"),
                                                     QStringLiteral("Check connection..."));
    Translated(Label_Check_Connection, "Check connection...");
    Grid->addWidget(Label_Check_Connection, 14, 1);
    Label_Export = Module_Users::Make_Link(this, QStringLiteral("Label_Export"),
                                           QStringLiteral("Export databse to file..."));
    Translated(Label_Export, "Export databse to file...");
    connect(Label_Export, &QPushButton::clicked, this, &Form_DB_Set_Remote::Export);
    Grid->addWidget(Label_Export, 15, 1);
    Translate_Form();
}

void Form_DB_Set_Remote::Load_Own() {
    Label_Local_ID->setText(Label_IN->text());
    (DB.Related_Type == QLatin1String("cloud") ? Option_Cloud : Option_Local)->setChecked(true);
    Text_Remote_VostID->setText(DB.Related_To);
    Text_Remote_DB_IN->setText(DB.Related_DB_ID);
    TextRemote_Access_Code->setText(DB.Related_Code);
}

QString Form_DB_Set_Remote::Take_Own(Module_DB_Set::DB_Settings& into) {
    into.Related_Type =
        Option_Local->isChecked() ? QStringLiteral("local") : QStringLiteral("cloud");
    into.Related_To = Text_Remote_VostID->text();
    into.Related_DB_ID = Text_Remote_DB_IN->text();
    into.Related_Code = TextRemote_Access_Code->text();
    for (const QString* value : {&into.Related_To, &into.Related_DB_ID, &into.Related_Code}) {
        const QString refusal = Module_DB_Set::Check_Link_Field(*value);
        if (!refusal.isEmpty()) return refusal;
    }
    return {};
}
