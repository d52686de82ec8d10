#pragma once

#include <QDialog>

class QLabel;

// "Removed item": a book whose container file is gone, with "Download again" (or Enter)
// and "Remove from library"; Escape closes it.
class Form_Library_Removed : public QDialog {
    Q_OBJECT
  public:
    explicit Form_Library_Removed(QWidget* parent = nullptr);
    void Translate_Form();

    // Opens the item's download page; the window stays.
    void Download_Again();
    // Forgets the missing book (its .pth side file) and closes.
    void Remove_From_Library();

    QLabel* Image1;
    QLabel *Label1, *Label2, *Label3, *Label5;
    QLabel* Label_Backup_Now_Over;
    QLabel* Label6;
    // The item name, not shown.
    QLabel* Label_Fn;

  protected:
    void keyPressEvent(QKeyEvent* event) override;
};
