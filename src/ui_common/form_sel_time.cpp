#include "ui_common/form_sel_time.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTimeEdit>

#include "core/module_lng.h"
#include "ui_common/form_controls.h"
#include "ui_common/launchers.h"
#include "ui_common/module_date.h"
#include "ui_common/ui_state.h"

Form_Sel_Time::Form_Sel_Time(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("Form_Sel_Time"));
    setModal(true);
    Text_Time = new QTimeEdit(this);
    Text_Time->setObjectName(QStringLiteral("Text_Time"));
    Module_Fun::Keep_Format_Order(Text_Time, QStringLiteral("HH:mm:ss"));
    QFont big = Text_Time->font();
    big.setPointSizeF(big.pointSizeF() * 1.6);
    Text_Time->setFont(big);
    Label_Ok = new QPushButton(QStringLiteral("Ok"), this);
    Label_Ok->setObjectName(QStringLiteral("Label_Ok"));
    Label_Ok->setDefault(true);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(Text_Time, 1);
    layout->addWidget(Label_Ok);
    connect(Label_Ok, &QPushButton::clicked, this, [this] {
        Ui_State().Selected_Time = Text_Time->time().toString(QStringLiteral("HH:mm:ss"));
        accept();
    });
    Translate_Form();
}

void Form_Sel_Time::Translate_Form() {
    setLayoutDirection(Module_LNG::LNG_Right_To_Left() ? Qt::RightToLeft : Qt::LeftToRight);
    setWindowTitle(Module_LNG::Translate(QStringLiteral("Select time")));
    Label_Ok->setText(Module_LNG::Translate(QStringLiteral("Ok")));
}

namespace Module_Date {

QString Pick_Time(const QString& start) {
    QString from = start;
    if (!from.isEmpty() && !Stored_Time(from).isValid()) from = Time_To_HMS(QStringLiteral("\r\n"));
    Ui_State().Selected_Time = from;
    const QTime time = Stored_Time(from);
    Form_Sel_Time window(QApplication::activeWindow());
    window.Text_Time->setTime(time.isValid() ? time : QTime::currentTime());
    window.exec();
    return Ui_State().Selected_Time;
}

}  // namespace Module_Date
