#pragma once

#include <QImage>
#include <QString>
#include <QStringList>
#include <QUrl>

// The document library's files: the list files (item codes joined by "#"), each book's side
// files in library/ named by its item name, the catalogue and cover fetching, and adding a
// book from a digital-document container. No widgets: the library window calls these.
namespace Module_Library {

// data root + "library/", and the current user's folder data root + "users/<PIN>/".
QString Library_Folder();
QString User_Folder();
// Makes library/ when it is missing; false when it cannot be made.
bool Make_Library_Folder();

// The list files.
QString Catalogue_File();    // library/lib_all.kv1
QString Catalogue_Time();    // library/all_time.kv1
QString Recent_Add_File();   // library/lib_recent.kv1
QString Recent_Read_File();  // users/<PIN>/lib_recent_read.kv1
QString Fav_File();          // users/<PIN>/lib_fav.kv1

// library/<item name><suffix>; "" for an item name that is no plain file name, which names
// no side file at all.
QString Side_File(const QString& item_name, const QString& suffix);

// A list file read whole, final line breaks and every CR removed; "" when missing.
QString Read_List(const QString& path);
// The item names of a list text in their order: empty entries left out, every other entry
// decoded from its stored-text form (one that is no Base64 reads as "").
QStringList List_Names(const QString& list_text);
// The list of every book of the local library: the names of the files in library/ that end
// in ".pth", by name, without that ending, as a list text.
QString Downloaded_List();

enum class List_Result { Done, No_User_Folder, Not_Written };
// The item at the front of the list, once; the other entries keep their order.
List_Result Add_To_Recent_Add(const QString& item_name);
List_Result Add_To_Recent_Read(const QString& item_name);
List_Result Add_To_Fav(const QString& item_name);
// The item out of the favourites; an empty or missing list is left as it is.
List_Result Remove_From_Fav(const QString& item_name);
// The list updates on any list file.
bool Put_First(const QString& path, const QString& item_name);
bool Remove_Entry(const QString& path, const QString& item_name);

// Whether a book is in the local library, from its .pth side file.
enum class Book_State {
    Not_In_Library,  // no .pth
    In_Library,      // the .pth names an existing file
    Missing,         // the .pth names no file
};
Book_State State_Of(const QString& item_name);
// The container path stored in the .pth side file.
QString Book_Path(const QString& item_name);
// The caption of an item: its .title side file when not empty, else the item name less a
// final ".pxq" (any case).
QString Caption_Of(const QString& item_name);

// True when the container title can name the book's side files: not empty, none of
// / \ : * ? " < > | or a code below 32, and no side-file name over 255 bytes.
bool Title_Is_Usable(const QString& title);
// Adds the container at the path: reads its title and page 0, writes the .title and .pth
// side files, the 286 x 400 cover (.jpg) made by the media tool from page 0 and its Base64
// (.b64). "" when added (item_name then holds title + ".pxq"), else the message to show
// (in English), with failed_file set when a side file could not be written; a refused
// container or title writes nothing.
QString Add_Book(const QString& path, QString& item_name, QString& failed_file);
// The media tool's filter of a book cover.
QString Cover_Filter();

// The download page of an item: the support site, "library/files/", the item name
// percent-encoded as one path segment.
QUrl Download_Url(const QString& item_name);
// Starts the reader program of the data root, detached, with "<PIN>;<path>"; false when it
// could not be started.
bool Start_Reader(const QString& path);

// Fetches the catalogue: "" when lib_all.kv1 was replaced by the answer and all_time.kv1
// got the time, else the "error: ..." text; both files stay then.
QString Fetch_Catalogue();
// The heading after a failed fetch, with the time of the last one or "[Unknown]".
QString Last_Update_Heading();
// True for a catalogue item whose cover is still to be fetched.
bool Needs_Cover(const QString& item_name);
// Fetches the item's cover ("<item name>.b64"): true when the answer was a picture and was
// stored as .b64 and as the 121 x 161 picture in .jpg.
bool Fetch_Cover(const QString& item_name);
// The top-left 121 x 161 pixels of the picture on white; null for a null picture.
QImage Cover_Picture(const QImage& picture);

}  // namespace Module_Library
