#pragma once

#include <QTimer>
#include <functional>

#include "patient_file/form_patient_profile.h"

// Runs the body in the patient window once its opening has ended (its opening runs window
// events, so the body must not run inside it, nor wait there for what the opening draws).
inline void When_Opened(QWidget* window, std::function<void(Form_Patient_Profile*)> body) {
    auto* f = static_cast<Form_Patient_Profile*>(window);
    auto* poll = new QTimer(f);
    QObject::connect(poll, &QTimer::timeout, f, [f, poll, body = std::move(body)] {
        if (!f->Opening_Done()) return;
        poll->stop();
        poll->deleteLater();
        body(f);
    });
    poll->start(10);
}
