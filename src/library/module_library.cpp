#include "library/module_library.h"

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QProcess>
#include <QSaveFile>
#include <utility>

#include "core/app_state.h"
#include "core/module_base64.h"
#include "core/module_dates.h"
#include "core/module_fun_helpers.h"
#include "core/module_io.h"
#include "core/module_lng.h"
#include "library/doc/module_library_doc.h"
#include "patient_db/patient_db_state.h"
#include "ui_common/module_thumbs.h"
#include "ui_common/ui_state.h"
#include "web_client/module_call_server.h"

namespace Module_Library {

namespace {

const QString Unexpected_Answer = QStringLiteral("error: unexpected response");
constexpr int Max_File_Name_Bytes = 255;
constexpr int Cover_Width = 121;
constexpr int Cover_Height = 161;

bool Is_Error(const QString& answer) {
    return answer.startsWith(QLatin1String("error:"));
}

QString Stored_Code(const QString& item_name) {
    return Module_Base64::Base64_Encode(item_name, false);
}

List_Result Written(bool ok) {
    return ok ? List_Result::Done : List_Result::Not_Written;
}

bool User_Folder_Exists() {
    return Module_Fun::Folder_Exists(User_Folder());
}

}  // namespace

QString Library_Folder() {
    return State().Data_Root + QStringLiteral("library/");
}

QString User_Folder() {
    return State().Data_Root + QStringLiteral("users/") + State().User.PIN + QLatin1Char('/');
}

bool Make_Library_Folder() {
    return QDir().mkpath(Library_Folder());
}

QString Catalogue_File() {
    return Library_Folder() + QStringLiteral("lib_all.kv1");
}

QString Catalogue_Time() {
    return Library_Folder() + QStringLiteral("all_time.kv1");
}

QString Recent_Add_File() {
    return Library_Folder() + QStringLiteral("lib_recent.kv1");
}

QString Recent_Read_File() {
    return User_Folder() + QStringLiteral("lib_recent_read.kv1");
}

QString Fav_File() {
    return User_Folder() + QStringLiteral("lib_fav.kv1");
}

QString Side_File(const QString& item_name, const QString& suffix) {
    if (!Module_Fun::Is_Plain_Name(item_name)) return {};
    return Library_Folder() + item_name + suffix;
}

QString Read_List(const QString& path) {
    return Module_IO::Read_File(path, true, true);
}

QStringList List_Names(const QString& list_text) {
    QStringList names;
    for (const QString& entry : list_text.split(QLatin1Char('#')))
        if (!entry.isEmpty()) names << Module_Base64::Base64_Decode(entry);
    return names;
}

QString Downloaded_List() {
    QStringList codes;
    const QStringList files =
        QDir(Library_Folder()).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    for (const QString& file : files) {
        if (file.endsWith(QLatin1String(".pth"))) codes << Stored_Code(file.chopped(4));
    }
    return codes.join(QLatin1Char('#'));
}

bool Put_First(const QString& path, const QString& item_name) {
    const QString code = Stored_Code(item_name);
    const QString old_text = Read_List(path);
    QStringList entries{code};
    if (!old_text.isEmpty()) {
        for (const QString& entry : old_text.split(QLatin1Char('#')))
            if (!entry.isEmpty() && entry != code) entries << entry;
    }
    return Module_IO::Write_File(path, entries.join(QLatin1Char('#')), false);
}

bool Remove_Entry(const QString& path, const QString& item_name) {
    const QString old_text = Read_List(path);
    if (old_text.isEmpty()) return true;
    const QString code = Stored_Code(item_name);
    QStringList entries;
    for (const QString& entry : old_text.split(QLatin1Char('#')))
        if (!entry.isEmpty() && entry != code) entries << entry;
    return Module_IO::Write_File(path, entries.join(QLatin1Char('#')), false);
}

List_Result Add_To_Recent_Add(const QString& item_name) {
    return Written(Put_First(Recent_Add_File(), item_name));
}

List_Result Add_To_Recent_Read(const QString& item_name) {
    if (!User_Folder_Exists()) return List_Result::No_User_Folder;
    return Written(Put_First(Recent_Read_File(), item_name));
}

List_Result Add_To_Fav(const QString& item_name) {
    if (!User_Folder_Exists()) return List_Result::No_User_Folder;
    return Written(Put_First(Fav_File(), item_name));
}

List_Result Remove_From_Fav(const QString& item_name) {
    if (!User_Folder_Exists()) return List_Result::No_User_Folder;
    return Written(Remove_Entry(Fav_File(), item_name));
}

QString Book_Path(const QString& item_name) {
    const QString pth = Side_File(item_name, QStringLiteral(".pth"));
    if (pth.isEmpty()) return {};
    return Module_IO::Read_File(pth, true, true);
}

Book_State State_Of(const QString& item_name) {
    const QString pth = Side_File(item_name, QStringLiteral(".pth"));
    if (pth.isEmpty() || !Module_Fun::File_Exists(pth)) return Book_State::Not_In_Library;
    return Module_Fun::File_Exists(Book_Path(item_name)) ? Book_State::In_Library
                                                         : Book_State::Missing;
}

QString Caption_Of(const QString& item_name) {
    const QString title_file = Side_File(item_name, QStringLiteral(".title"));
    if (!title_file.isEmpty()) {
        const QString title = Module_IO::Read_File(title_file, true, true);
        if (!title.isEmpty()) return title;
    }
    if (item_name.endsWith(QLatin1String(".pxq"), Qt::CaseInsensitive)) return item_name.chopped(4);
    return item_name;
}

bool Title_Is_Usable(const QString& title) {
    if (title.isEmpty()) return false;
    for (const QChar c : title) {
        if (c.unicode() < 32 || QStringLiteral("/\\:*?\"<>|").contains(c)) return false;
    }
    // The longest name adding writes: the temporary file of "<title>.pxq.title".
    const QString longest = QLatin1Char('.') + title + QStringLiteral(".pxq.title.tmp");
    return longest.toUtf8().size() <= Max_File_Name_Bytes;
}

QString Cover_Filter() {
    return QStringLiteral(
        "scale=286:400:force_original_aspect_ratio=decrease,pad=286:400:-1:-1:color=white");
}

QString Add_Book(const QString& path, QString& item_name, QString& failed_file) {
    using namespace Module_Library_Doc;
    item_name.clear();
    failed_file.clear();
    const QString message = Doc_Open(path);
    if (!message.isEmpty()) {
        Doc_Close();
        return message;
    }
    const QString title = Doc().Doc_Title;
    if (!Title_Is_Usable(title)) {
        Doc_Close();
        return QStringLiteral("The title of this book cannot be used as a file name.");
    }
    const QString name = title + QStringLiteral(".pxq");
    // Page 0 is the cover whatever page the container names; a page picture left by an
    // earlier run must not stand in for a page that has none.
    const QString page_file = Library_Folder() + QStringLiteral("tmp.jpg");
    QFile::remove(page_file);
    const bool has_page = Doc_Save_Page_Image(0, page_file);
    Doc_Close();

    const QString not_written =
        QStringLiteral("The book could not be added, this file cannot be written:");
    for (const auto& [suffix, text] :
         {std::pair{QStringLiteral(".title"), title}, std::pair{QStringLiteral(".pth"), path}}) {
        const QString file = Side_File(name, suffix);
        if (!Module_IO::Write_File(file, text, false)) {
            QFile::remove(page_file);
            failed_file = file;
            return not_written;
        }
    }
    const QString cover = Side_File(name, QStringLiteral(".jpg"));
    const bool has_cover = has_page && Module_Fun::Run_Thumb_Tool(page_file, cover, Cover_Filter());
    QFile::remove(page_file);
    if (has_cover) {
        QFile file(cover);
        const QString b64_file = Side_File(name, QStringLiteral(".b64"));
        if (!file.open(QIODevice::ReadOnly) ||
            !Module_IO::Write_File(b64_file, QString::fromLatin1(file.readAll().toBase64()),
                                   false)) {
            failed_file = b64_file;
            return not_written;
        }
    }
    item_name = name;
    return {};
}

QUrl Download_Url(const QString& item_name) {
    QString base = Ui_State().Support_Site;
    if (!base.endsWith(QLatin1Char('/'))) base += QLatin1Char('/');
    return QUrl(base + QStringLiteral("library/files/") +
                    QString::fromLatin1(QUrl::toPercentEncoding(item_name)),
                QUrl::StrictMode);
}

bool Start_Reader(const QString& path) {
    const QString root = State().Data_Root;
    return QProcess::startDetached(root + QStringLiteral("VostrikaDigitalDocument"),
                                   {State().User.PIN + QLatin1Char(';') + path}, root);
}

QString Fetch_Catalogue() {
    const QString answer = Module_Call_Server::Library_Get_List();
    if (Is_Error(answer)) return answer;
    // Every name of the catalogue names side files and a cover: an entry that decodes to
    // no name means the answer is not a catalogue.
    for (const QString& entry : answer.split(QLatin1Char('#'))) {
        if (!entry.isEmpty() && Module_Base64::Base64_Decode(entry).isEmpty())
            return Unexpected_Answer;
    }
    if (Module_IO::Write_File(Catalogue_File(), answer, false))
        (void)Module_IO::Write_File(Catalogue_Time(),
                                    Module_Fun::Date_Time_Text(QStringLiteral("\r\n")), false);
    return {};
}

QString Last_Update_Heading() {
    using Module_LNG::Translate;
    QString time = Module_IO::Read_File(Catalogue_Time(), true, true);
    if (time.isEmpty()) time = Translate(QStringLiteral("[Unknown]"));
    return Translate(QStringLiteral("Books currently available on the server: (Last update on")) +
           QLatin1Char(' ') + time + QLatin1Char(')');
}

bool Needs_Cover(const QString& item_name) {
    const QString cover = Side_File(item_name, QStringLiteral(".jpg"));
    return !cover.isEmpty() && !QFile::exists(cover);
}

QImage Cover_Picture(const QImage& picture) {
    if (picture.isNull()) return {};
    QImage canvas(Cover_Width, Cover_Height, QImage::Format_RGB32);
    canvas.fill(Qt::white);
    QPainter painter(&canvas);
    painter.drawImage(0, 0, picture);
    painter.end();
    return canvas;
}

bool Fetch_Cover(const QString& item_name) {
    if (!Needs_Cover(item_name)) return false;
    const QString answer = Module_Call_Server::Library_Get_B64(item_name + QStringLiteral(".b64"));
    if (Is_Error(answer)) return false;
    const QImage cover =
        Cover_Picture(Module_Base64::Bytes_To_Picture(Module_Base64::Base64_To_Bytes(answer)));
    // Not a picture: nothing is kept, so the next pass asks again.
    if (cover.isNull()) return false;
    if (!Module_IO::Write_File(Side_File(item_name, QStringLiteral(".b64")), answer, false))
        return false;
    QSaveFile file(Side_File(item_name, QStringLiteral(".jpg")));
    if (!file.open(QIODevice::WriteOnly)) return false;
    if (!cover.save(&file, "BMP")) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

}  // namespace Module_Library
