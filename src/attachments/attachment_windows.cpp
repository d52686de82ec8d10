/*
 * Fills four entries of the shared launcher table, so that code which knows only the table can
 * open the attachment windows, add a file or pick an attachment.
 */
#include "attachments/attachment_windows.h"

#include <QApplication>

#include "attachments/form_att.h"
#include "attachments/form_att_prop.h"
#include "attachments/form_sel_att.h"
#include "ui_common/window_launchers.h"

namespace Attachment_Windows {

void Install() {
    Window_Launchers& l = Launchers();
    l.Form_Att = [](QWidget* owner, const QString& slot) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        Form_Att window(owner);
        window.Set_Patient(slot);
        // Restored before exec(), which returns only when the window closes; the wait cursor
        // covers just the building and the first load.
        QApplication::restoreOverrideCursor();
        window.exec();
    };
    l.Add_Atth = [](QWidget* owner, const QString& slot, const QString& path, bool show_properties,
                    bool reload) {
        return Form_Att::Add_Atth(owner, slot, path, show_properties, reload);
    };
    l.Select_Att = [](QWidget* owner, const QString& slot) {
        return Module_Fun::Select_Att(owner, slot);
    };
    l.Show_Att_Prop = [](QWidget* owner, const QString& slot, const QString& in) {
        Module_Fun::Show_Att_Prop(owner, slot, in);
    };
}

}  // namespace Attachment_Windows
