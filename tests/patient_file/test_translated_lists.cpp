#include <gtest/gtest.h>

#include <QHash>
#include <QStringList>

#include "core/module_base64.h"
#include "core/module_lng.h"
#include "core/module_settings.h"
#include "core/practice_settings.h"
#include "patient_file/patient_editors.h"
#include "temp_data_root.h"
#include "ui_test_support.h"
#include "users_settings/settings_pages.h"

namespace {

QStringList Procedure_Names(const QString& catalogue) {
    Practice_Settings s;
    Module_Fun::Parse_Procedures_String(s, catalogue);
    QStringList names;
    for (int i = 0; i < s.Proc_Name_List.ListCount(); ++i) names << s.Proc_Name_List.List(i);
    return names;
}

QStringList Disease_Names() {
    QStringList names;
    for (const QString& item : Module_Fun::Default_Diseases().split(QLatin1Char(',')))
        names << Module_Base64::Base64_Decode(item).trimmed();
    return names;
}

QStringList Health_Icon_Captions() {
    QStringList captions;
    for (const QString& icon : Module_Profile::Health_Icon_Names())
        captions << Module_Profile::Health_Icon_Caption(icon);
    return captions;
}

}  // namespace

// What staff pick from these lists is shown in Arabic and stored in English through
// Translate_Back, which takes the first English text of an Arabic one: every item must come
// back as itself, or a second procedure is saved under the first one's name (its price and
// laboratory lost), a disease or an icon under another one's.
TEST(Shipped_Arabic, Every_Item_Of_A_List_Stored_Through_Its_Arabic_Comes_Back_As_Itself) {
    Temp_Data_Root root;
    Install_Shipped(root, QStringLiteral("lng"));
    ASSERT_EQ(Module_LNG::LNG_Load(QStringLiteral("ar")), 0);
    const struct {
        const char* List;
        QStringList Items;
        bool Shown_In_Arabic;  // currency codes without an entry stay codes
    } lists[] = {
        {"procedures",
         Procedure_Names(Module_Fun::Default_Procedures()) +
             Procedure_Names(Module_Fun::Fallback_Procedures()),
         true},
        {"diseases", Disease_Names(), true},
        {"health icons", Health_Icon_Captions(), true},
        {"currencies", Module_Settings_Pages::Currency_Codes() << QStringLiteral("$"), false},
    };
    for (const auto& list : lists) {
        SCOPED_TRACE(list.List);
        ASSERT_GT(list.Items.size(), 20);
        QHash<QString, QString> by_arabic;
        for (const QString& item : list.Items) {
            const QString arabic = Module_LNG::Translate(item);
            if (list.Shown_In_Arabic) {
                EXPECT_NE(arabic, item) << "no Arabic entry: " << item.toStdString();
            }
            EXPECT_EQ(Module_LNG::Translate_Back(arabic).toLower(), item.toLower())
                << item.toStdString() << " -> " << arabic.toStdString();
            const QString first = by_arabic.value(arabic);
            EXPECT_TRUE(first.isEmpty() || first.compare(item, Qt::CaseInsensitive) == 0)
                << first.toStdString() << " and " << item.toStdString() << " are both "
                << arabic.toStdString();
            by_arabic.insert(arabic, item);
        }
    }
}
