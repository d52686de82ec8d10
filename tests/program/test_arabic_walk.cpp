/*
 * Logs in to the demo practice under Arabic, walks its windows and collects the Latin words left
 * in their texts. Practice_Texts gathers what the practice itself entered, and Latin_Words_Shown
 * gets that list with each window so that such texts are not reported. The faults go into one
 * report, so a single run names them together. The second test needs no window: it fixes the word
 * rule on plain strings through Latin_Words_Left.
 */
#include <QStringList>

#include "core/app_state.h"
#include "core/module_lng.h"
#include "patient_db/class_patient_info.h"
#include "patient_db/module_profile.h"
#include "shown_texts.h"
#include "window_walk.h"

// The demo practice, to be logged in under Arabic.
class Arabic_Walk : public Window_Walk {
  protected:
    // What the practice typed or holds as its own: names, addresses, notes, the demo's
    // laboratories, medications and message titles.
    QStringList Practice_Texts() const {
        // A demo text that a window shows in Latin letters and that is missing here is reported as
        // the program's, so new demo content needs an entry. An entry also excuses the same words
        // where the program wrote them, so keep each as narrow as it can be.
        QStringList out{Demo.User_Name,
                        QStringLiteral("Demo_Dentist"),
                        QStringLiteral("Demo"),
                        QStringLiteral("Demo Dental Practice"),
                        QStringLiteral("Saudi Arabia"),
                        QStringLiteral("Prefers morning appointments."),
                        QStringLiteral("Under treatment"),
                        QStringLiteral("Review in two weeks."),
                        QStringLiteral("In two stages"),
                        QStringLiteral("after 5 pm"),
                        QStringLiteral("Cedar Street"),
                        QStringLiteral("Pain on chewing"),
                        QStringLiteral("Bleeding gums"),
                        QStringLiteral("Check-up"),
                        QStringLiteral("Broken filling"),
                        QStringLiteral("Sensitivity to cold"),
                        QStringLiteral("Cleaning"),
                        QStringLiteral("Appointment reminder"),
                        QStringLiteral("Thank you"),
                        QStringLiteral("Hello"),
                        QStringLiteral("your next visit is on"),
                        QStringLiteral("we received"),
                        QStringLiteral("today."),
                        QStringLiteral("Smile Dental Laboratory"),
                        QStringLiteral("Crown Art Lab"),
                        QStringLiteral("(demo)"),
                        QStringLiteral("Amoxicillin"),
                        QStringLiteral("Ibuprofen"),
                        QStringLiteral("Paracetamol syrup"),
                        QStringLiteral("Chlorhexidine mouthwash"),
                        QStringLiteral("Metronidazole"),
                        QStringLiteral("Demo entry, check before prescribing."),
                        QStringLiteral("Demo entry, not a dosing reference."),
                        QStringLiteral("mg"),
                        QStringLiteral("ml")};
        // Names and e-mail addresses come from the loaded patients, so this has to run after the
        // login.
        for (int i = 0; i < Module_Profile::Patient_Count(); ++i) {
            const Class_Patient_Info* p = Module_Profile::Patient(i);
            out << p->Patient_ID_First_Name.Get() << p->Patient_ID_Father_Name.Get()
                << p->Patient_ID_Sur_Name.Get() << p->Patient_ID_Nick_Name << p->Patient_ID_Email;
        }
        // A field left blank, such as a nickname, adds an empty string, which names no text.
        out.removeAll(QString());
        return out;
    }
};

// Under Arabic no window shows a Latin word the program wrote: each text still holding one
// is named with its control and window.
TEST_F(Arabic_Walk, Every_Window_Shows_The_Programs_Texts_In_Arabic) {
    Form_Main* main = Start_In(QStringLiteral("ar"));
    ASSERT_NE(main, nullptr);
    // Had Arabic not loaded, the report would fill with English texts and hide the real cause.
    ASSERT_TRUE(Module_LNG::LNG_Right_To_Left());
    ASSERT_GT(Module_Profile::Patient_Count(), 0);
    const QStringList practice = Practice_Texts();
    QStringList report;
    Walk(main, [&](const Window_Case& c, QWidget* w) {
        // A fresh copy for each window, so procedure names added for one do not excuse the same
        // words in the next.
        QStringList data = practice;
        // Procedure names are excused only in windows flagged for them; elsewhere such a name
        // still counts as a fault.
        if (c.Stored_Procedure_Names)
            for (int i = 0; i < State().Settings.Proc_Name_List.ListCount(); ++i)
                data << State().Settings.Proc_Name_List.List(i);
        for (const QString& t : Latin_Words_Shown(w, data))
            report << QStringLiteral("%1: %2").arg(QLatin1String(c.Name), t);
    });
    report.removeDuplicates();
    EXPECT_TRUE(report.isEmpty()) << "Latin words the program wrote, under Arabic:\n"
                                  << report.join('\n').toStdString();
    // The language is set for the whole program, so tests run later in the same process would
    // otherwise begin in Arabic.
    Module_LNG::LNG_Load(QStringLiteral("en"));
}

// What the walk counts as a Latin word the program wrote, and what it leaves: the practice's
// own texts as whole words, addresses, file names, codes, time-zone and component names,
// placeholders and the words kept English.
TEST(Arabic_Walk_Rules, A_Latin_Word_Counts_Unless_It_Is_A_Name_An_Address_Or_A_Code) {
    const struct {
        const char* Text;
        // The practice's own texts for the case: "Review in two weeks." takes those four words out
        // of "Review in two weeks. Implant" and leaves "Implant".
        QStringList Data;
        // The words expected to remain, joined by single spaces without digits or brackets: "(This
        // window will close in 5 seconds)" leaves "This window will close in seconds". Empty when
        // nothing counts.
        const char* Left;
    } cases[] = {
        {"NEXT", {}, "NEXT"},
        {"الجنس: male", {}, "male"},
        {"متابعة... (This window will close in 5 seconds)",
         {},
         "This window will close in seconds"},
        {"Ana Haddad: منذ 3 أيام", {"Ana"}, ""},
        {"Banana", {"Ana"}, "Banana"},
        {"owner@demo-practice.example", {"Demo"}, ""},
        {"حفظ report.pdf", {}, ""},
        {"At5 R2D2", {}, ""},
        {"عرض رمز QR", {}, ""},
        {"CTRL + N (جديد)", {}, ""},
        {"Asia/Riyadh", {}, ""},
        {"America/Argentina/Buenos_Aires", {}, ""},
        {"WinHttp.WinHttpRequest.5.1", {}, ""},
        {"مرحبًا %PatientFirstName%", {}, ""},
        {"Vostrika", {}, ""},
        {"⁦2026/⁨Dec⁩/17⁩", {}, "Dec"},
        {"Review in two weeks. Implant", {"Review in two weeks."}, "Implant"},
    };
    // Both strings are decoded as UTF-8, which the Arabic and the invisible direction marks around
    // the date's parts need; "Dec" must still be found between those marks.
    for (const auto& c : cases)
        EXPECT_EQ(Latin_Words_Left(QString::fromUtf8(c.Text), c.Data), QString::fromUtf8(c.Left))
            << c.Text;
}
