/*
 * Shows the address book and hands one chosen contact detail to the caller through the shared
 * messaging state. A category button loads the model, typing narrows it, and a click on a row
 * reads the contact again before deciding. A single detail is stored and closes the window at
 * once; several open a second window that stores the one clicked. An empty Selected_Contact means
 * that nothing was chosen, so it is cleared on opening and again before the second window.
 */
#include "messaging/form_adressbook.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

#include "core/module_lng.h"
#include "messaging/address_book_model.h"
#include "messaging/form_pictures.h"
#include "messaging/messaging_state.h"
#include "ui_common/form_controls.h"
#include "ui_common/translate_form.h"

using namespace Module_Address_Book;

Form_AdressBook::Form_AdressBook(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("Form_AdressBook"));
    setModal(true);
    setWindowTitle(QStringLiteral("Adress book"));
    auto* tabs = new QVBoxLayout;
    const char* captions[3] = {"Patients", "LAB", "Payers"};
    const char* pictures[3] = {"96_users", "lab", "payer"};
    for (int i = 0; i < 3; ++i) {
        Label_Cat_Over[i] = new QPushButton(QString::fromLatin1(captions[i]), this);
        Label_Cat_Over[i]->setObjectName(QStringLiteral("Label_Cat_Over_%1").arg(i));
        Label_Cat_Over[i]->setCheckable(true);
        // QDialog makes its push buttons auto-default, so Enter in the search box could otherwise
        // press a category button.
        Label_Cat_Over[i]->setAutoDefault(false);
        Label_Cat_Over[i]->setMinimumWidth(140);
        Messaging_Pictures::Set_Button_Picture(Label_Cat_Over[i], QString::fromLatin1(pictures[i]),
                                               40);
        tabs->addWidget(Label_Cat_Over[i]);
        connect(Label_Cat_Over[i], &QPushButton::clicked, this, [this, i] {
            // The category is set first, so that rows and Current_Cat agree once loading is done.
            // Clearing the box calls Show_List only if it held text, and then still on the old
            // rows; the explicit call after Load is what updates the list and the count in both
            // cases.
            Show_Cat(i);
            Text_LookFor->clear();
            Items->Load(Category(i));
            Show_List(QString());
        });
    }
    tabs->addStretch(1);
    Text_LookFor = new QLineEdit(this);
    Text_LookFor->setObjectName(QStringLiteral("Text_LookFor"));
    Image_Search = new QLabel(this);
    Image_Search->setObjectName(QStringLiteral("Image_Search"));
    Image_Search->setFixedSize(24, 24);
    Module_Fun::Load_Theme_Picture(QStringLiteral("32_search"), Image_Search,
                                   palette().color(QPalette::Window), true);
    Items = new Address_Book_Model(this);
    List_Items = new QListView(this);
    List_Items->setObjectName(QStringLiteral("List_Items"));
    List_Items->setMinimumSize(420, 380);
    List_Items->setAlternatingRowColors(true);
    List_Items->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Every row has room for the name and two lines of details, so the view lays out a
    // long list without measuring each row.
    List_Items->setUniformItemSizes(true);
    List_Items->setIconSize(QSize(Picture_Size, Picture_Size));
    Items->Set_Picture_Size(Picture_Size);
    // The larger of text and picture decides. With a line spacing of 16 the text needs 3 * 16 + 12
    // = 60 and the picture 57 + 8 = 65, so rows are 65 high; with a spacing of 20 the text wins
    // with 72.
    Items->Set_Row_Height(
        std::max(3 * List_Items->fontMetrics().lineSpacing() + 12, Picture_Size + 8));
    List_Items->setModel(Items);
    Label_All_Count = new QLabel(QStringLiteral("0 items"), this);
    Label_All_Count->setObjectName(QStringLiteral("Label_All_Count"));
    auto* right = new QVBoxLayout;
    auto* search = new QHBoxLayout;
    search->addWidget(Image_Search);
    search->addWidget(Text_LookFor, 1);
    right->addLayout(search);
    right->addWidget(List_Items, 1);
    right->addWidget(Label_All_Count);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(tabs);
    layout->addLayout(right, 1);
    Translate_Form();

    // Clears a choice left from an earlier use, so closing the window without a click leaves both
    // texts empty.
    Msg_State().Selected_Contact.clear();
    Msg_State().Selected_Contact_Kind.clear();
    // Only marks the first category; its contacts are loaded by the timer below.
    Show_Cat(0);
    connect(Text_LookFor, &QLineEdit::textChanged, this, &Form_AdressBook::Show_List);
    connect(List_Items, &QListView::clicked, this,
            [this](const QModelIndex& index) { Choose(index.row()); });
    // The first list is built once the window shows.
    QTimer::singleShot(0, this, [this] {
        // Anything typed before this point was matched against an empty index, so the current
        // search text is applied again after loading.
        Items->Load(Category(Current_Cat));
        Show_List(Text_LookFor->text());
    });
}

void Form_AdressBook::Translate_Form() {
    Module_Forms::Translate_Form(this);
}

void Form_AdressBook::Show_Cat(int category) {
    Current_Cat = category;
    // A click on a checkable button toggles it, so clicking the current category would uncheck it;
    // setting all three puts the mark back. setChecked does not emit clicked, so this does not
    // load the list again.
    for (int k = 0; k < 3; ++k) Label_Cat_Over[k]->setChecked(k == category);
}

// Hides the list when nothing matches and scrolls to the top, since the old scroll position
// belongs to other rows.
void Form_AdressBook::Show_List(const QString& search) {
    Items->Show(search);
    const int n = Items->rowCount();
    List_Items->setVisible(n > 0);
    List_Items->scrollToTop();
    Label_All_Count->setText(
        Module_LNG::Translate_Count(n, QStringLiteral("%1 Item"), QStringLiteral("%1 Items")));
}

// Rows are numbered as listed, after the search. A contact that is gone, or that has lost its
// details since loading, leaves the window open with nothing chosen.
void Form_AdressBook::Choose(int row) {
    if (row < 0 || row >= Items->rowCount()) return;
    const Category cat = Category(Current_Cat);
    Contact c;
    if (!Contact_Of(cat, Items->Row_At(row), c)) return;  // gone since the list was built
    Messaging_State& m = Msg_State();
    const Pick pick = Single_Detail(cat, c);
    if (pick.Present == 0) return;
    if (pick.Present == 1) {
        m.Selected_Contact = pick.Value;
        m.Selected_Contact_Kind = pick.Kind;
        accept();
        return;
    }
    // Emptied first so that the test after exec() can tell a choice from a closed window; without
    // a choice the address book stays open.
    m.Selected_Contact.clear();
    m.Selected_Contact_Kind.clear();
    if (cat == Labs) c.Telephone.clear();
    Form_AdressBook_Select choice(c, this);
    choice.exec();
    if (!m.Selected_Contact.isEmpty()) accept();
}

void Form_AdressBook::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F3) {
        Text_LookFor->setFocus();
        return;
    }
    QDialog::keyPressEvent(event);
}

Form_AdressBook_Select::Form_AdressBook_Select(const Contact& contact, QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("Form_AdressBook_Select"));
    setModal(true);
    setWindowTitle(QStringLiteral("Adress book"));
    auto* heading = new QLabel(QStringLiteral("Select one of the data to use:"), this);
    Label_Name = new QLabel(this);
    Label_Name->setObjectName(QStringLiteral("Label_Name"));
    Label_Name->setTextFormat(Qt::PlainText);
    auto* form = new QFormLayout;
    const auto row = [&](QPushButton*& button, const char* name, const char* caption,
                         const QString& value, const char* kind) {
        button = new QPushButton(this);
        button->setObjectName(QString::fromLatin1(name));
        button->setAutoDefault(false);
        auto* label = new QLabel(QString::fromLatin1(caption), this);
        form->addRow(label, button);
        button->setVisible(!value.isEmpty());
        label->setVisible(!value.isEmpty());
        // The handler runs after the constructor has returned, so it captures copies: value
        // becomes its own string, and kind points to a literal that lives as long as the program.
        connect(button, &QPushButton::clicked, this, [this, value, kind] {
            Msg_State().Selected_Contact = value;
            Msg_State().Selected_Contact_Kind = QString::fromLatin1(kind);
            accept();
        });
    };
    row(Label_Mobile, "Label_Mobile", "Mobile:", contact.Mobile, "mobile");
    row(Label_Telephone, "Label_Telephone", "Telephone:", contact.Telephone, "telephone");
    row(Label_Email, "Label_Email", "Email:", contact.Email, "email");
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(heading);
    layout->addWidget(Label_Name);
    layout->addLayout(form);
    Module_Forms::Translate_Form(this);
    // Values go in after the translation, as they stand.
    Label_Name->setText(contact.Name);
    Label_Mobile->setText(contact.Mobile);
    Label_Telephone->setText(contact.Telephone);
    Label_Email->setText(contact.Email);
}
