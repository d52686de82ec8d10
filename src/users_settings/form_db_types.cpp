#include "users_settings/form_db_types.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>

#include "core/module_lng.h"
#include "users_settings/form_users_common.h"
#include "users_settings/users_launchers.h"
#include "users_settings/users_state.h"

namespace {

constexpr int Width = 620;
constexpr int Choice_Height = 104;
constexpr int Icon_Size = 64;
constexpr int Title_Height = 20;
constexpr int Choice_Gap = 16;

const struct Choice {
    const char* value;
    const char* object;
    const char* image;
    const char* icon;
    const char* title;
    std::initializer_list<const char*> lines;
} Choices[] = {
    {"local",
     "Label_Sel_Local",
     "Image_Local",
     "computer.png",
     "Local",
     {"Patient data is stored on the hard disk of this computer.",
      "Accessing data does not require an Internet connection.",
      "A copy of the data is uploaded to the server",
      "You can see the data online without the possibility of modification.",
      "Suitable for clinics."}},
    {"cloud",
     "Label_Sel_Cloud",
     "Image_Cloud",
     "cloud_db.png",
     "Cloud",
     {"Patient data is stored on the server.",
      "There must be a permanent connection to the Internet.",
      "Anyone with permission to access the server can modify, add or delete data.",
      "Suitable for medical centers."}},
    {"remote",
     "Label_Sel_Remote",
     "Image_Remote",
     "network_db.png",
     "Remote",
     {"Through this type of database, you can link to a local database on a remote computer",
      "Or a cloud database on the server.",
      "When linking to a local database, you cannot modify the content, but you can send "
      "notes."}},
    {"import",
     "Label_Sel_Import",
     "Image_Import",
     "database_restore.png",
     "Import",
     {"Import patient data from a previously created database file.",
      "Regardless of the type of database that was exported to the file,",
      "whether it is local, cloud, or remote, it will be imported as a local database."}},
};

}  // namespace

Form_DB_Types::Form_DB_Types(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("Form_DB_Types"));
    setModal(true);
    const int count = static_cast<int>(std::size(Choices));
    setFixedSize(Width, 56 + count * Choice_Height + 8);
    Label_Head = new QLabel(this);
    Label_Head->setObjectName(QStringLiteral("Label_Head"));
    Label_Head->setTextFormat(Qt::PlainText);
    Label_Head->setGeometry(16, 16, Width - 32, 24);

    QLabel** images[] = {&Image_Local, &Image_Cloud, &Image_Remote, &Image_Import};
    QLabel** areas[] = {&Label_Sel_Local, &Label_Sel_Cloud, &Label_Sel_Remote, &Label_Sel_Import};
    const QColor back = palette().color(QPalette::Window);
    for (int i = 0; i < count; ++i) {
        const Choice& c = Choices[i];
        const int top = 56 + i * Choice_Height;
        QLabel* image = new QLabel(this);
        image->setObjectName(QString::fromLatin1(c.image));
        image->setGeometry(16, top, Icon_Size, Icon_Size);
        Module_Users::Load_Icon(image, QString::fromLatin1(c.icon), back);
        *images[i] = image;
        Images << image;
        auto* title = new QLabel(this);
        title->setTextFormat(Qt::PlainText);
        title->setGeometry(96, top, Width - 112, 20);
        QFont bold = title->font();
        bold.setBold(true);
        title->setFont(bold);
        Titles << title;
        auto* description = new QLabel(this);
        description->setTextFormat(Qt::PlainText);
        description->setAlignment(Qt::AlignLeading | Qt::AlignTop);
        description->setWordWrap(true);
        description->setGeometry(96, top + 20, Width - 112, Choice_Height - 24);
        Descriptions << description;
        auto* area = new QLabel(this);
        area->setObjectName(QString::fromLatin1(c.object));
        area->setGeometry(8, top - 4, Width - 16, Choice_Height - 4);
        area->setCursor(Qt::PointingHandCursor);
        area->installEventFilter(this);
        area->raise();
        *areas[i] = area;
        Areas << area;
    }
    Translate_Form();
    Module_Users::Mirror_Design(this);
}

void Form_DB_Types::Translate_Form() {
    using Module_LNG::Translate;
    setLayoutDirection(Module_LNG::LNG_Right_To_Left() ? Qt::RightToLeft : Qt::LeftToRight);
    setWindowTitle(Translate(QStringLiteral("Database type")));
    Label_Head->setText(
        Translate(QStringLiteral("Select the appropriate type for the new database:")));
    for (qsizetype i = 0; i < Titles.size(); ++i) {
        const Choice& c = Choices[i];
        Titles[i]->setText(Translate(QString::fromLatin1(c.title)));
        QStringList lines;
        for (const char* line : c.lines) lines << Translate(QString::fromLatin1(line));
        Descriptions[i]->setText(lines.join(QLatin1Char('\n')));
    }
    Place_Choices();
}

void Form_DB_Types::Place_Choices() {
    int top = 56;
    for (qsizetype i = 0; i < Descriptions.size(); ++i) {
        QLabel* description = Descriptions[i];
        const int lines_h = description->heightForWidth(description->width());
        const int height = std::max(Icon_Size, Title_Height + lines_h);
        const auto at = [](QLabel* label, int y, int h) {
            label->setGeometry(label->x(), y, label->width(), h);
        };
        at(Images[i], top, Icon_Size);
        at(Titles[i], top, Title_Height);
        at(description, top + Title_Height, lines_h);
        at(Areas[i], top - 4, height + 8);
        top += height + Choice_Gap;
    }
    setFixedSize(Width, top - Choice_Gap + 16);
}

bool Form_DB_Types::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress) {
        const QLabel* areas[] = {Label_Sel_Local, Label_Sel_Cloud, Label_Sel_Remote,
                                 Label_Sel_Import};
        for (size_t i = 0; i < std::size(areas); ++i) {
            if (watched != areas[i]) continue;
            Module_Users::Users().Selected_DB_Type = QString::fromLatin1(Choices[i].value);
            accept();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

namespace Module_Users {

QString Select_DB_Type() {
    Users().Selected_DB_Type.clear();
    Form_DB_Types window(QApplication::activeWindow());
    window.exec();
    return Users().Selected_DB_Type;
}

}  // namespace Module_Users
