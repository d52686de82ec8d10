#pragma once

#include <QDialog>
#include <QElapsedTimer>
#include <QStringList>
#include <memory>

class QFrame;
class QLabel;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class Search_Bar;

// "Advanced search": the list of criteria (saved in "advsearch" when a search starts), the
// criterion editor for each, and the search itself, whose patients replace the main
// window's patient list before the window closes.
class Form_AdvSearch : public QDialog {
    Q_OBJECT
  public:
    explicit Form_AdvSearch(QWidget* parent = nullptr);
    ~Form_AdvSearch() override;

    void Translate_Form();
    // Rows of that height for a list or combo box; other controls are left alone.
    static void SetListItemHeight(QWidget* control, int height);
    // List_Show again from List_Con, one sentence per code.
    void TranslateList();
    QString CreateScript() const;
    // Runs the search program over the open patient table; the slots found replace the main
    // window's results. Escape ends the run, keeping what was found.
    void DoScr(const QString& program);

    void Add_Click();
    void Remove_Click();
    void Edit_Click();
    void Search_Click();

    // The codes of List_Con, in order.
    QStringList Codes() const;
    bool Running() const { return Run_Active; }
    // Closes the window, saving nothing; not while the search runs.
    void reject() override;

    QLabel* Label1;
    QFrame* Shape1;
    QListWidget* List_Show;
    QListWidget* List_Con;
    QLabel* Image_Add;
    QLabel* Image_Remove;
    QFrame* Shape2;
    QPushButton* Label_Ok;
    QLabel* Image_Ok_Up;
    QLabel* Image_Ok_Down;
    QLabel* Label_Prg_Back;
    QLabel* Label_Prg;
    QPlainTextEdit* Text1;

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    class Window_Bar;
    friend class Window_Bar;
    std::unique_ptr<Window_Bar> Bar;
    bool Run_Active = false;
    bool Stop_Asked = false;
    QElapsedTimer Since_Paint;
    // The row selected in List_Show; -1 for none.
    int Selected_Row() const;
    // True when the key was one of the window's own.
    bool Window_Key(int key, Qt::KeyboardModifiers modifiers);
};
