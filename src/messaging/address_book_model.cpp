/*
 * Feeds a list view from an index built once per category, plus a list of the positions that
 * currently match the search. Load replaces the index and drops the picture caches; Show only
 * refills the positions. The view then asks for texts and pictures row by row, and pictures are
 * drawn on first request and kept until the next Load.
 */
#include "messaging/address_book_model.h"

#include <QSize>

#include "patient_db/module_profile.h"
#include "ui_common/module_gdi.h"
#include "ui_common/module_theme.h"

using namespace Module_Address_Book;

Address_Book_Model::Address_Book_Model(QObject* parent) : QAbstractListModel(parent) {}

void Address_Book_Model::Load(Category category) {
    beginResetModel();
    Cat = category;
    By_File.clear();
    By_Theme.clear();
    By_PIN.clear();
    Index = Build_Index(category);
    // An empty search fills Shown with every position, so the reset ends with the whole category
    // listed.
    Filter(Index, QString(), Shown);
    endResetModel();
}

void Address_Book_Model::Show(const QString& search) {
    beginResetModel();
    Filter(Index, search, Shown);
    endResetModel();
}

// Goes from listed row to index position to row: with Shown holding 2 and 5, row 1 is
// Index.Rows[5]. There is no range check, so callers compare r with rowCount() first.
const Row& Address_Book_Model::Row_At(int r) const {
    return Index.Rows[size_t(Shown[size_t(r)])];
}

int Address_Book_Model::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(Shown.size());
}

QVariant Address_Book_Model::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount()) return {};
    if (role == Qt::DisplayRole) return Shown_Text(Row_At(index.row()));
    if (role == Qt::DecorationRole) return Picture_At(index.row());
    // Without a height set, the role falls through to an empty value and the size is left to the
    // view.
    if (role == Qt::SizeHintRole && Row_Height > 0) return QSize(1, Row_Height);
    return {};
}

QImage Address_Book_Model::Picture_At(int r) const {
    if (r < 0 || r >= rowCount()) return {};
    if (Cat == Labs) return Theme_Picture(QStringLiteral("96_adult_male"));
    if (Cat == Payers) return Theme_Picture(QStringLiteral("payer1"));
    const QString& pin = Row_At(r).PIN;
    const auto known = By_PIN.constFind(pin);
    if (known != By_PIN.constEnd()) return *known;
    // A picture file that is missing or no picture gives the same fallback as a row without.
    QImage picture = Picture_Of_File(Module_Profile::Patient_Picture_File(pin, 96));
    if (picture.isNull()) picture = Theme_Picture(QStringLiteral("96_adult_male"));
    // The fallback is stored under the PIN as well, so a patient without a usable picture is not
    // tried again at each repaint.
    By_PIN.insert(pin, picture);
    return picture;
}

QImage Address_Book_Model::Picture_Of_File(const QString& file) const {
    if (file.isEmpty()) return {};
    const auto known = By_File.constFind(file);
    if (known != By_File.constEnd()) return *known;
    int w = Picture_Size, h = Picture_Size;
    const QImage picture = Module_GDI::Load_Image_Picture(file, w, h, Qt::white, false);
    // A null result is kept too. The key holds no size, so the picture size has to be set before
    // the first row is painted.
    By_File.insert(file, picture);
    return picture;
}

QImage Address_Book_Model::Theme_Picture(const QString& name) const {
    const auto known = By_Theme.constFind(name);
    if (known != By_Theme.constEnd()) return *known;
    const QImage picture = Module_Theme::Theme_Picture(name, Picture_Size, Picture_Size, Qt::white);
    By_Theme.insert(name, picture);
    return picture;
}
