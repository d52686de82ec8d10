#pragma once

#include <QDialog>
#include <QList>
#include <functional>

class QFrame;
class QLabel;
class QTimer;
class ucScrollbar;

// The control center: the current user's card and the administrative card, one tile per
// settings window; the protected tiles ask the administrator password first.
class Form_Settings : public QDialog {
    Q_OBJECT
  public:
    explicit Form_Settings(QWidget* parent = nullptr);
    ~Form_Settings() override;

    void Translate_Form();

    struct Tile {
        const char* Caption;
        QFrame* Box = nullptr;
        QLabel* Image = nullptr;
        QLabel* Label = nullptr;
        const char* Icon;
        std::function<void()> Action;
    };
    // The tiles in card order: the user card's 11, then the administrative 17.
    QList<Tile> Tiles;
    // The tile of that caption; nullptr when none has it.
    const Tile* Find_Tile(const QString& caption) const;

    bool Prepared = false;
    QWidget* Picture_Splash;
    QLabel* Image_Splash;
    QTimer* Timer_Splash;
    ucScrollbar* Scroll1;
    QWidget* Picture_Back;
    QFrame* Picture1;
    QFrame* Picture2;
    QLabel* Image_Logo_User;
    QLabel* Image_Logo_Admin;
    QLabel* Label1;
    QLabel* Label2;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void Build();
    void Prepare();
    void Place();
    void Scrolled();
    void Users_Settings();
    // The user settings window of a profile at a section; a save of the current user's loads
    // that user again, so the hub then reads as it opens in that user's language and picture.
    void Open_User_Settings(const QString& pin, int page = -1);
    void Databases_Settings();
    void Recover_Profiles();
    // The tile box (or Label1) the left button went down on.
    QObject* Pressed = nullptr;
};
