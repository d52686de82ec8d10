#pragma once

#include <QAbstractListModel>
#include <QHash>
#include <QImage>

#include "messaging/address_book.h"

// The address book's list as a view reads it: the category's contacts read once, a search
// keeping only the positions that match, so a letter typed neither walks the records nor
// creates a row; the view asks for the texts and pictures of the rows it paints.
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
    // The side of the square row pictures.
    void Set_Picture_Size(int size) { Picture_Size = size; }
    // The picture of listed row r: a patient's own picture or age icon, "96_adult_male"
    // when that cannot be drawn; "96_adult_male" for a laboratory, "payer1" for a payer.
    // Each file is drawn once per list, and only for the rows a view paints.
    QImage Picture_At(int r) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

  private:
    QImage Picture_Of_File(const QString& file) const;
    QImage Theme_Picture(const QString& name) const;

    Module_Address_Book::Category Cat = Module_Address_Book::Patients;
    Module_Address_Book::Book_Index Index;
    std::vector<int> Shown;
    int Row_Height = 0;
    int Picture_Size = 57;
    // Drawn pictures by file (patients' pictures, age icons) and by theme name.
    mutable QHash<QString, QImage> By_File, By_Theme;
    // The picture of each patient already painted, by PIN.
    mutable QHash<QString, QImage> By_PIN;
};
