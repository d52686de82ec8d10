#pragma once

#include <QList>
#include <QObject>
#include <QUrl>

// Stands in for the desktop's choice of program while it lives: every file and web link
// the program opens comes here instead of to a real program. A refusing handler takes
// nothing, so opening fails as it does when no program is set for the kind of file (Qt
// counts a handler it cannot call with the link as a refusal).
class Test_Url_Handler : public QObject {
    Q_OBJECT
  public:
    explicit Test_Url_Handler(bool refuse);
    ~Test_Url_Handler() override;
    Test_Url_Handler(const Test_Url_Handler&) = delete;
    Test_Url_Handler& operator=(const Test_Url_Handler&) = delete;

    // What was taken, in order.
    QList<QUrl> Opened;

  public slots:
    void Take(const QUrl& url) { Opened << url; }
    // Has no place for the link.
    void Refuse() {}
};
