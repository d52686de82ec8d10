#include "messaging/address_book_model.h"

#include <QSize>

using namespace Module_Address_Book;

Address_Book_Model::Address_Book_Model(QObject* parent) : QAbstractListModel(parent) {}

void Address_Book_Model::Load(Category category) {
    beginResetModel();
    Index = Build_Index(category);
    Filter(Index, QString(), Shown);
    endResetModel();
}

void Address_Book_Model::Show(const QString& search) {
    beginResetModel();
    Filter(Index, search, Shown);
    endResetModel();
}

const Row& Address_Book_Model::Row_At(int r) const {
    return Index.Rows[size_t(Shown[size_t(r)])];
}

int Address_Book_Model::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(Shown.size());
}

QVariant Address_Book_Model::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount()) return {};
    if (role == Qt::DisplayRole) return Shown_Text(Row_At(index.row()));
    if (role == Qt::SizeHintRole && Row_Height > 0) return QSize(1, Row_Height);
    return {};
}
