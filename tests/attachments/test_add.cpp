// Adding a file as an attachment: the three storage modes, the refusals and the failures.
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "att_fixture.h"
#include "attachments/form_att.h"
#include "core/app_state.h"
#include "core/module_io.h"
#include "patient_db/class_patient_info.h"
#include "ui_common/window_launchers.h"

namespace {

class Add_Test : public Att_Test {};

// Reads the raw bytes so the closing "\r\n" stays visible to the comparison. A file that cannot be
// opened gives an empty text, which matches no expected link.
QString Link_Target(const QString& path) {
    const QByteArray bytes = [&] {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    return QString::fromUtf8(bytes);
}

}  // namespace

TEST_F(Add_Test, Each_Storage_Mode_Stores_Queues_And_Records_The_File) {
    QDir().mkpath(Root.File("copies"));
    // The first four fields are the input, the two flags the expected outcome. Mode 2 with a
    // folder that does not exist is expected to end like mode 1: the bytes themselves in att/, no
    // link and no error.
    const struct {
        const char* name;
        int mode;
        QString copy_to;
        const char* file;
        bool link;         // att/ holds a link file rather than the bytes
        bool copy_folder;  // the bytes went to the copy folder
    } cases[] = {
        {"link", 0, "", "IMG_01.JPG", true, false},
        {"copy", 1, "", "IMG_01.JPG", false, false},
        {"copy and rename", 2, Root.File("copies"), "IMG_01.JPG", true, true},
        {"rename without its folder", 2, Root.File("missing"), "IMG_01.JPG", false, false},
        {"no extension", 1, "", "README", false, false},
    };
    const QString slot = Patient_Slot();
    // The cases share one patient and one queue, so this count gives both the expected queue
    // length and the index of the newest entry.
    int added = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        State().User.Att_Place = c.mode;
        State().User.Att_Copy_To = c.copy_to;
        const QString source = Source(c.file, "bytes of the file");
        // The number in the copy's name is not known beforehand, so the new file is found as the
        // one name absent from this list.
        const QStringList copies_before = QDir(Root.File("copies")).entryList(QDir::Files);
        const QString in = Launchers().Add_Atth(nullptr, slot, source, false, false);
        ASSERT_TRUE(in.startsWith("5503_")) << in.toStdString();
        ++added;
        // A name without a dot serves as its own extension, so README is stored as the IN followed
        // by ".README". The capitals of "JPG" are kept as well.
        const QString ext = c.file == QString("README") ? "README" : "JPG";
        const QString stored = Att(in + "." + ext);
        ASSERT_TRUE(QFileInfo(stored).isFile());
        // Follows where the real bytes ended up: att/ for a plain copy, the copy folder for a
        // renamed one, the source itself for a pure link. The link text and the queue line must
        // both name this place.
        QString bytes_at = stored;
        if (c.copy_folder) {
            const QStringList now = QDir(Root.File("copies")).entryList(QDir::Files);
            ASSERT_EQ(now.size(), copies_before.size() + 1);
            QString name;
            for (const QString& n : now)
                if (!copies_before.contains(n)) name = n;
            // A new number, "_" and the patient's complete name; no extension added.
            EXPECT_TRUE(name.endsWith("_Mina Karimi")) << name.toStdString();
            bytes_at = Root.File("copies/" + name);
            EXPECT_EQ(Module_IO::Read_File(bytes_at, false, false), "bytes of the file");
        } else if (c.link) {
            bytes_at = source;
        }
        if (c.link)
            EXPECT_EQ(Link_Target(stored), "target_path=" + bytes_at + "\r\n");
        else
            EXPECT_EQ(Module_IO::Read_File(stored, false, false), "bytes of the file");
        // The upload takes the bytes from where they are but files them under the stored name. In
        // link mode the line is therefore "att#", the source path, "#" and the IN with ".JPG", and
        // never points at the link file.
        EXPECT_EQ(Queue().last(), "att#" + bytes_at + "#" + in + "." + ext);
        EXPECT_EQ(Queue().size(), added);

        const Class_Patient_Info& p = *Record("5503");
        const int i = p.Get_Att_Index_By_IN(in);
        ASSERT_EQ(i, added - 1);
        EXPECT_EQ(p.Get_Att_Title(i), c.file);
        EXPECT_EQ(p.Get_Att_Original_Name(i), c.file);
        EXPECT_EQ(p.Get_Att_Path(i), source);
        EXPECT_EQ(p.Get_Att_Ext(i), ext);
        EXPECT_EQ(p.Get_Att_Type(i), "other");
        EXPECT_EQ(p.Get_Att_UserIN(i), "5501");
        EXPECT_EQ(p.Get_Att_Date(i), QDate::currentDate().toString("yyyy/MM/dd"));
        // The record checks above look at memory; this one shows that the entry was also saved to
        // the patient's file.
        EXPECT_TRUE(File_Text("5503").contains(in));
        EXPECT_EQ(Change_Log().last().contains("att_add_" + in + "_" + source), true);
    }
}

TEST_F(Add_Test, Refusals_Leave_No_Entry_File_Queue_Line_Or_Number) {
    const QString slot = Patient_Slot();
    // These files really exist, so their refusal can only come from the character in the name and
    // not from a missing file.
    Source("a?b.jpg");
    Source("a#b.jpg");
    Source("a<b.jpg");
    Source("a>b.jpg");
    Source("a\nb.jpg");
    const QString invalid =
        "Error,|Invalid file name!\r\nThe file name or path contains Unicode characters, this "
        "encoding is not currently supported.\r\nMove the file to another folder and rename it.";
    // The folder in/ exists too, yet counts as "not found" because it is not a regular file.
    const struct {
        QString path;
        QString box;
    } cases[] = {
        {"", "Error,|No file selected!"},
        {Root.File("in/none.jpg"), "Error,|File not found!"},
        {Root.File("in"), "Error,|File not found!"},
        {Root.File("in/a?b.jpg"), invalid},
        {Root.File("in/a#b.jpg"), invalid},
        {Root.File("in/a<b.jpg"), invalid},
        {Root.File("in/a>b.jpg"), invalid},
        {Root.File("in/a\nb.jpg"), invalid},
    };
    // Both values are taken after the patient is stored and before the first refusal, so any
    // difference at the end comes from a refused add.
    const int numbers = Numbers_Taken();
    const QString file = File_Text("5503");
    for (const auto& c : cases) {
        // Each case must show exactly one box, so those of the previous case have to go first.
        Boxes.clear();
        EXPECT_EQ(Form_Att::Add_Atth(nullptr, slot, c.path, true, true), "");
        EXPECT_EQ(Boxes, QStringList{c.box}) << c.path.toStdString();
    }
    EXPECT_EQ(Numbers_Taken(), numbers);
    EXPECT_TRUE(Att_Files().isEmpty());
    EXPECT_TRUE(Queue().isEmpty());
    EXPECT_EQ(Record("5503")->Get_Att_Count(), "0");
    EXPECT_EQ(File_Text("5503"), file);
}

TEST_F(Add_Test, A_Full_List_Is_Refused_Before_Anything_Is_Taken) {
    const QString slot = Patient_Slot();
    Class_Patient_Info& p = *Record("5503");
    // All 301 additions must succeed, i = 0 to 300; the list is full only then, and the file added
    // below would be number 302.
    for (int i = 0; i < 301; ++i)
        ASSERT_TRUE(p.Add_New_Att(QString("5503_%1").arg(i), "", "", "", "jpg", "", "", "", "", "",
                                  "other", "", "", ""));
    const int numbers = Numbers_Taken();
    EXPECT_EQ(Form_Att::Add_Atth(nullptr, slot, Source("x.jpg"), false, false), "");
    EXPECT_EQ(Boxes, QStringList{"Error,|" + Class_Patient_Info::Full_List_Text()});
    EXPECT_EQ(Numbers_Taken(), numbers);
    EXPECT_TRUE(Att_Files().isEmpty());
}

TEST_F(Add_Test, An_Attachment_Folder_That_Cannot_Be_Written_Takes_Nothing) {
    const QString slot = Patient_Slot();
    // A file where the folder should be: it can be made by nobody.
    Root.Put("DB/5502/att", "in the way");
    // Taken after the obstacle is in place, so the comparison covers the add alone. An unchanged
    // count means the folder was found unusable before a number was drawn.
    const int numbers = Numbers_Taken();
    EXPECT_EQ(Form_Att::Add_Atth(nullptr, slot, Source("x.jpg"), false, false), "");
    EXPECT_EQ(Boxes.size(), 1);
    EXPECT_EQ(Numbers_Taken(), numbers);
    EXPECT_TRUE(Queue().isEmpty());
    EXPECT_EQ(Record("5503")->Get_Att_Count(), "0");
}

TEST_F(Add_Test, A_Read_Only_Folder_Takes_Nothing) {
    // Permission bits do not hold back root, so the folders below would stay writable and the test
    // would prove nothing.
    if (geteuid() == 0) GTEST_SKIP() << "an administrator writes anywhere";
    const QString slot = Patient_Slot();
    // The first round locks att/ itself, the second its parent, which holds the patient's file. In
    // the second att/ is still writable, yet the add must take nothing there either.
    for (const char* folder : {"DB/5502/att", "DB/5502"}) {
        QDir().mkpath(Root.File("DB/5502/att"));
        QFile::setPermissions(Root.File(folder), QFile::ReadOwner | QFile::ExeOwner);
        const int numbers = Numbers_Taken();
        EXPECT_EQ(Form_Att::Add_Atth(nullptr, slot, Source("x.jpg"), false, false), "");
        EXPECT_EQ(Numbers_Taken(), numbers);
        // Write access comes back before the checks so that the next round starts with both
        // folders writable and differs only in the one it locks.
        QFile::setPermissions(Root.File(folder),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        EXPECT_TRUE(Att_Files().isEmpty());
        EXPECT_TRUE(Queue().isEmpty());
    }
}

TEST_F(Add_Test, A_Failed_Save_Drops_The_Entry_And_The_New_Files) {
    const QString slot = Patient_Slot();
    // Mode 2 with an existing folder makes the most to undo: a copy in copies/ as well as a link
    // in att/. Both folders are checked for leftovers below.
    State().User.Att_Place = 2;
    QDir().mkpath(Root.File("copies"));
    State().User.Att_Copy_To = Root.File("copies");
    // The patient file's place is taken by a folder, so the save cannot replace it.
    QFile::remove(Root.File("DB/5502/5503.kv1"));
    // The file has to be removed first, since mkpath cannot make a folder where a file stands. The
    // inner x keeps the folder from being empty, so a plain rmdir would not clear the way either.
    QDir().mkpath(Root.File("DB/5502/5503.kv1/x"));
    EXPECT_EQ(Form_Att::Add_Atth(nullptr, slot, Picture("p.png", 40, 40, Qt::red), true, true), "");
    EXPECT_FALSE(Boxes.isEmpty());
    EXPECT_EQ(Record("5503")->Get_Att_Count(), "0");
    EXPECT_TRUE(Att_Files().isEmpty()) << Att_Files().join(",").toStdString();
    EXPECT_TRUE(QDir(Root.File("copies")).entryList(QDir::Files).isEmpty());
    EXPECT_TRUE(Queue().isEmpty());
}

TEST_F(Add_Test, The_Same_File_Twice_Gives_Two_Attachments) {
    const QString slot = Patient_Slot();
    const QString source = Source("scan.pdf");
    const QString a = Form_Att::Add_Atth(nullptr, slot, source, false, false);
    const QString b = Form_Att::Add_Atth(nullptr, slot, source, false, false);
    // Stored files are named after the IN, so two different INs are what keeps the second add from
    // overwriting the first one's file.
    EXPECT_NE(a, b);
    EXPECT_TRUE(QFileInfo(Att(a + ".pdf")).isFile());
    EXPECT_TRUE(QFileInfo(Att(b + ".pdf")).isFile());
    EXPECT_EQ(Record("5503")->Get_Att_Count(), "2");
}
