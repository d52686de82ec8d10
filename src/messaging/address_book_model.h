#pragma once

#include <QAbstractListModel>

#include "messaging/address_book.h"

// The address book's list as a view reads it: the category's contacts read once, a search
// keeping only the positions that match, so a letter typed neither walks the records nor
// creates a row; the view asks for the texts of the rows it paints.
class Address_Book_Model : public QAbstractListModel {
    Q_OBJECT
  public:
    explicit Address_Book_Model(QObject* parent = nullptr);

    // Reads the category's contacts and lists them all.
    void Load(Module_Address_Book::Category category);
    // Lists the contacts whose joined text holds the search.
    void Show(const QString& search);
    // The listed row r (0 to rowCount() - 1).
    const Module_Address_Book::Row& Row_At(int r) const;
    // The height the view gives every row.
    void Set_Row_Height(int height) { Row_Height = height; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

  private:
    Module_Address_Book::Book_Index Index;
    std::vector<int> Shown;
    int Row_Height = 0;
};
