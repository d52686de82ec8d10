#pragma once

#include <QString>
#include <functional>

class Form_Patient_Visit;
class Modal_Script;

// Queues what a new visit opens first: its procedure picker, closed, then the visit editor,
// in which fill runs (and saves or closes it). The new visit gets the IN given. Windows
// that follow the editor are queued after this, then the visit editor is opened.
void Queue_New_Visit(Modal_Script& script, const QString& in,
                     const std::function<void(Form_Patient_Visit*)>& fill);
