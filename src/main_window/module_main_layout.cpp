#include "main_window/module_main_layout.h"

#include <algorithm>
#include <cmath>

namespace Module_Main_Layout {

namespace {

// Initial geometry of the controls whose size or place the pass relies on; it stands in
// for a control that is not there (yet).
struct Design {
    const char* Name;
    QRect Rect;
};
const Design Designs[] = {
    {"Picture_Search", QRect(0, 0, List_Width, 62)},
    {"Picture_All_Back", QRect(0, 62, List_Width, 0)},
    {"Scroll_All", QRect(0, 0, 17, 0)},
    {"Scroll_Settings", QRect(Side_Menu_Width - 9, 0, 9, 0)},
    {"Scroll_Noti", QRect(0, 0, 17, 0)},
    {"Scroll_App", QRect(0, 40, 17, 0)},
    {"Scroll_Waiting", QRect(0, 40, 17, 0)},
    {"Picture_App_Back", QRect(0, 38, 0, 0)},
    {"Picture_Waiting_Back", QRect(16, 40, 0, 0)},
    {"Image_All_No", QRect(0, 0, 81, 81)},
    {"Image_App_No", QRect(0, 0, 81, 81)},
    {"Image_Waiting_No", QRect(0, 0, 81, 81)},
    {"Image_Waiting_More", QRect(0, 0, 17, 17)},
    {"Image_Waiting_MSG", QRect(0, 0, 25, 25)},
    {"Picture_Clock", QRect(0, 0, 225, 225)},
    {"Image_Splash_Icon", QRect(0, 0, 89, 89)},
    {"Picture_CTRL", QRect(0, 0, 609, 273)},
    {"Image_DB_NO", QRect(0, 0, 57, 57)},
};

// The status icons' strip and the login tiles' frame have these fixed widths.
constexpr int Icons_Width = 273;
constexpr int Tiles_Width = 377;
// The tile strip and its title keep a margin inside their frame.
constexpr int Strip_Margin = 12;
// The waiting-room viewport's initial left, right of its scroll bar.
constexpr int Waiting_Back_Left = 16;

// Left edge that centres a width in a span.
int Centred(double span, int width) {
    return Nearest(span / 2.0 - width / 2.0);
}

// Reads the input and writes the placements of the controls that are there.
class Pass {
  public:
    Pass(const Layout_Input& in, Layout& out) : In(in), Out(out) {}

    Box Get(const char* name) const {
        const auto it = In.Controls.constFind(QString::fromLatin1(name));
        if (it != In.Controls.constEnd()) return *it;
        Box b;
        for (const Design& d : Designs)
            if (qstrcmp(d.Name, name) == 0) b.Rect = d.Rect;
        return b;
    }
    QRect Rect(const char* name) const { return Get(name).Rect; }
    QSize Size(const char* name) const { return Get(name).Rect.size(); }
    QSize Text(const char* name) const { return Get(name).Text; }

    void Put(const char* name, const QRect& r) {
        if (Placement* p = Find(name)) p->Rect = r;
    }
    void Put(const char* name, int left, int top, const QSize& size) {
        Put(name, QRect(left, top, size.width(), size.height()));
    }
    void Show(const char* name, bool shown) {
        if (Placement* p = Find(name)) p->Visible = shown ? 1 : 0;
    }
    void Max(const char* name, int max) {
        if (Placement* p = Find(name)) p->Max = max;
    }
    // An empty-list notice: its picture centred in the width, raised above the middle of
    // the height, and its text centred 8 px below.
    void Empty_Notice(const char* image, const char* label, int width, int height, int raise) {
        const QSize picture = Size(image), text = Text(label);
        const int top = Nearest(height / 2.0 - picture.height() / 2.0 - raise);
        Put(image, Centred(width, picture.width()), top, picture);
        Put(label, Centred(width, text.width()), top + picture.height() + 8, text);
    }

  private:
    Placement* Find(const char* name) {
        const QString key = QString::fromLatin1(name);
        if (!In.Controls.contains(key)) return nullptr;
        auto it = Out.Places.find(key);
        if (it == Out.Places.end()) it = Out.Places.insert(key, Placement{In.Controls[key].Rect});
        return &*it;
    }

    const Layout_Input& In;
    Layout& Out;
};

}  // namespace

const QStringList& Control_Names() {
    static const QStringList names = {"Picture_Top",
                                      "Label_Title",
                                      "Picture_Icons",
                                      "Picture_Settings",
                                      "Scroll_Settings",
                                      "Picture_Settings_Frame",
                                      "Picture_All",
                                      "Picture_Search",
                                      "Picture_All_Back",
                                      "Picture_All_Frame",
                                      "Scroll_All",
                                      "Image_All_No",
                                      "Label_All_No",
                                      "Picture_Noti",
                                      "Picture_Noti_List",
                                      "Scroll_Noti",
                                      "Picture_Clock",
                                      "Label_Date_Show",
                                      "Picture_Noti_Logo_Frame",
                                      "Picture_App",
                                      "Label_App_Title",
                                      "Scroll_App",
                                      "Picture_App_Back",
                                      "Picture_App_Frame",
                                      "Image_App_No",
                                      "Label_App_No",
                                      "Picture_Waiting",
                                      "Label_Waiting_Title",
                                      "Image_Waiting_More",
                                      "Scroll_Waiting",
                                      "Picture_Waiting_MSG",
                                      "Shape_Waiting_MSG",
                                      "Label_Waiting_MSG",
                                      "Image_Waiting_MSG",
                                      "Picture_Waiting_Back",
                                      "Picture_Waiting_Frame",
                                      "Image_Waiting_No",
                                      "Label_Waiting_No",
                                      "Picture_Splash_Over",
                                      "Image_Splash_Icon",
                                      "Label_Splash_Stat",
                                      "Label_Splash_PRG",
                                      "Label_Splash_URL",
                                      "Label_Splash_Continue",
                                      "Label_Splash_Right",
                                      "Label_User_Login_Admin",
                                      "Picture_User_Sel_Frame",
                                      "Picture_User_Sel",
                                      "Label_User_Sel_Show",
                                      "Picture_CTRL",
                                      "Image_DB_NO",
                                      "Label_DB_NO",
                                      "Label_DB_NO_URL"};
    return names;
}

int Nearest(double x) {
    return static_cast<int>(std::nearbyint(x));
}

Layout Main_Layout(const Layout_Input& in) {
    Layout out;
    Pass p(in, out);
    const int W = in.W, H = in.H, T = Top_Height;
    const bool rtl = in.Right_To_Left;
    // The left edge of a span placed from the leading edge of its container.
    const auto lead = [rtl](int outer, int left, int width) {
        return rtl ? outer - left - width : left;
    };

    // Columns: a narrow window drops the side menu and gives the list a third; with no
    // database open the list shrinks to one pixel (not 0) and the lower panels go, while
    // the side menu keeps its visibility.
    const bool narrow = in.Outer_Width < in.Screen_Width / 2.0;
    bool menu = p.Get("Picture_Settings").Shown;
    double L = 1;
    if (in.DB_Open) {
        menu = !narrow;
        L = narrow ? W / 3.0 + 30 : List_Width;
    }
    const int M = menu ? Side_Menu_Width : 0;
    const int w = Nearest(W - L - M);            // notification panel
    const int low = Nearest(T + (H - T) / 2.0);  // top of the lower panels
    const int noti_h = low - T, low_h = H - low;
    const int app_w = Nearest(w / 2.0), waiting_w = w - app_w;
    const int all_w = W - M - w;
    const int all_left = rtl ? w : M;
    const int right_left = rtl ? 0 : all_left + all_w;  // notification and lower panels

    // Top bar, docked across the full width.
    p.Put("Picture_Top", QRect(0, 0, W, T));
    const QSize icons(Icons_Width, T);
    p.Put("Picture_Icons", lead(W, W - icons.width(), icons.width()), 0, icons);
    const QSize title = p.Text("Label_Title");
    p.Put("Label_Title", lead(W, 8, title.width()), Centred(T, title.height()), title);

    // The four panels.
    p.Put("Picture_Settings", QRect(lead(W, 0, Side_Menu_Width), T, Side_Menu_Width, H - T));
    p.Show("Picture_Settings", menu);
    p.Put("Picture_All", QRect(all_left, T, all_w, H - T));
    p.Put("Picture_Noti", QRect(right_left, T, w, noti_h));
    p.Put("Picture_App", QRect(right_left + (rtl ? waiting_w : 0), low, app_w, low_h));
    p.Put("Picture_Waiting", QRect(right_left + (rtl ? 0 : app_w), low, waiting_w, low_h));
    p.Show("Picture_App", in.DB_Open);
    p.Show("Picture_Waiting", in.DB_Open);

    // Side menu: the content scrolls when it is taller than the column.
    const int menu_h = H - T;
    const QRect scroll_settings = p.Rect("Scroll_Settings");
    p.Put("Scroll_Settings",
          QRect(scroll_settings.topLeft(), QSize(scroll_settings.width(), menu_h)));
    const QRect menu_frame = p.Rect("Picture_Settings_Frame");
    const int menu_max = menu_h >= menu_frame.height() ? 0 : Nearest(menu_frame.height() - menu_h);
    p.Max("Scroll_Settings", menu_max);
    // The content stays where the scroll bar's (bounded) value puts it.
    const int menu_value = std::clamp(p.Get("Scroll_Settings").Value, 0, menu_max);
    p.Put("Picture_Settings_Frame",
          QRect(QPoint(menu_frame.left(), -menu_value), menu_frame.size()));

    // Patient list: search bar on top, the row area below it across the panel's width.
    const int search_h = p.Size("Picture_Search").height();
    const int back_h = H - T - search_h;
    p.Put("Picture_Search", QRect(0, p.Rect("Picture_Search").top(), all_w, search_h));
    p.Put("Picture_All_Back", QRect(0, p.Rect("Picture_All_Back").top(), all_w, back_h));
    const QRect all_frame = p.Rect("Picture_All_Frame");
    p.Put("Picture_All_Frame", QRect(all_frame.topLeft(), QSize(all_w, back_h)));
    const QRect scroll_all = p.Rect("Scroll_All");
    p.Put("Scroll_All", QRect(0, scroll_all.top(), scroll_all.width(), back_h));
    p.Empty_Notice("Image_All_No", "Label_All_No", all_w, back_h, 50);

    // Notification panel: the clock at its outer side while it fits 2.5 times, the logo
    // area or the list beside it.
    const QSize clock = p.Size("Picture_Clock");
    const bool clock_shown = in.Clock_Shown && !(clock.width() * 2.5 > w);
    const QRect clock_rect(lead(w, w - clock.width() - 50, clock.width()),
                           Centred(noti_h, clock.height()), clock.width(), clock.height());
    p.Put("Picture_Clock", clock_rect);
    p.Show("Picture_Clock", clock_shown);
    p.Put("Label_Date_Show", clock_rect.left(), clock_rect.bottom() + 1 + 16,
          QSize(clock.width(), p.Text("Label_Date_Show").height()));
    p.Show("Label_Date_Show", clock_shown);
    const int logo_w = clock_shown ? w - clock.width() - 50 : w;
    p.Put("Picture_Noti_Logo_Frame", QRect(lead(w, 0, logo_w), 0, logo_w, noti_h));
    const QSize scroll_noti(p.Size("Scroll_Noti").width(), noti_h);
    p.Put("Scroll_Noti", lead(w, 0, scroll_noti.width()), p.Rect("Scroll_Noti").top(), scroll_noti);
    const Box list = p.Get("Picture_Noti_List");
    const int list_w = std::max(0, logo_w - 16), list_h = list.Rect.height();
    const bool list_scrolls = list.Shown && list_h > noti_h - 10;
    int list_top = Centred(noti_h, list_h);
    if (list_scrolls) {
        const int max = std::max(0, list_h - noti_h);
        p.Max("Scroll_Noti", max);
        list_top = -std::clamp(p.Get("Scroll_Noti").Value, 0, max);
    }
    p.Show("Scroll_Noti", list_scrolls);
    p.Put("Picture_Noti_List", QRect(lead(w, 8, list_w), list_top, list_w, list_h));

    // Today's appointments: title, scroll bar at the leading edge, viewport beside it.
    const QSize app_title = p.Text("Label_App_Title");
    p.Put("Label_App_Title", lead(app_w, 8, app_title.width()), p.Rect("Label_App_Title").top(),
          app_title);
    const QRect scroll_app = p.Rect("Scroll_App");
    p.Put("Scroll_App", QRect(lead(app_w, 0, scroll_app.width()), scroll_app.top(),
                              scroll_app.width(), low_h - scroll_app.top()));
    const QRect app_back = p.Rect("Picture_App_Back");
    const int app_back_w = app_w - scroll_app.width();
    p.Put("Picture_App_Back", QRect(0, app_back.top(), app_back_w, low_h - app_back.top()));
    const QRect app_frame = p.Rect("Picture_App_Frame");
    p.Put("Picture_App_Frame",
          QRect(QPoint(lead(app_back_w, 0, app_frame.width()), app_frame.top()), app_frame.size()));
    p.Empty_Notice("Image_App_No", "Label_App_No", app_w, low_h, 30);

    // Waiting room: title and menu button, scroll bar, the message strip and the viewport.
    const QSize waiting_title = p.Text("Label_Waiting_Title");
    p.Put("Label_Waiting_Title", lead(waiting_w, 8, waiting_title.width()),
          p.Rect("Label_Waiting_Title").top(), waiting_title);
    const QRect more = p.Rect("Image_Waiting_More");
    p.Put("Image_Waiting_More", lead(waiting_w, waiting_w - more.width() - 8, more.width()),
          more.top(), more.size());
    const QRect scroll_waiting = p.Rect("Scroll_Waiting");
    p.Put("Scroll_Waiting", QRect(lead(waiting_w, 0, scroll_waiting.width()), scroll_waiting.top(),
                                  scroll_waiting.width(), low_h - scroll_waiting.top()));
    const QRect waiting_back = p.Rect("Picture_Waiting_Back");
    const int waiting_back_w = waiting_w - scroll_waiting.width();
    p.Put("Picture_Waiting_Back", QRect(rtl ? 0 : Waiting_Back_Left, waiting_back.top(),
                                        waiting_back_w, low_h - waiting_back.top()));
    const QRect waiting_frame = p.Rect("Picture_Waiting_Frame");
    p.Put("Picture_Waiting_Frame",
          QRect(QPoint(lead(waiting_back_w, 0, waiting_frame.width()), waiting_frame.top()),
                waiting_frame.size()));
    const QRect msg = p.Rect("Picture_Waiting_MSG");
    p.Put("Picture_Waiting_MSG", QRect(0, msg.top(), waiting_w, msg.height()));
    const QRect msg_image = p.Rect("Image_Waiting_MSG");
    const int msg_image_left =
        lead(waiting_back_w, waiting_back_w - msg_image.width() - 8, msg_image.width());
    p.Put("Image_Waiting_MSG", msg_image_left, msg_image.top(), msg_image.size());
    const QRect msg_text = p.Rect("Label_Waiting_MSG");
    const int msg_text_left = rtl ? msg_image_left + msg_image.width() + 8 : 0;
    const int msg_text_w = rtl ? waiting_w - msg_text_left : msg_image_left - 8;
    p.Put("Label_Waiting_MSG", QRect(msg_text_left, msg_text.top(), msg_text_w, msg_text.height()));
    out.Waiting_MSG_Right = !rtl;
    const QRect shape = p.Rect("Shape_Waiting_MSG");
    p.Put("Shape_Waiting_MSG", QRect(0, shape.top(), waiting_back_w, shape.height()));
    p.Empty_Notice("Image_Waiting_No", "Label_Waiting_No", waiting_w, low_h, 30);

    // Splash, loading overlay, login tiles and the shortcut box: placed whether shown or
    // not, so they are in place whenever they are shown.
    p.Put("Picture_Splash_Over", QRect(0, 0, W, H));
    const QSize icon = p.Size("Image_Splash_Icon");
    const QSize stat = p.Text("Label_Splash_Stat");
    const QRect icon_rect(Centred(W, icon.width()),
                          Nearest(H / 2.0 - icon.height() / 2.0 - stat.height()), icon.width(),
                          icon.height());
    p.Put("Image_Splash_Icon", icon_rect);
    // A label centred in W below another, gap pixels apart.
    const auto below = [W](const QRect& above, int gap, const QSize& size) {
        return QRect(Centred(W, size.width()), above.bottom() + 1 + gap, size.width(),
                     size.height());
    };
    const QRect stat_rect = below(icon_rect, 16, stat);
    p.Put("Label_Splash_Stat", stat_rect);
    const QRect url_rect = below(stat_rect, 8, p.Text("Label_Splash_URL"));
    p.Put("Label_Splash_URL", url_rect);
    p.Put("Label_Splash_Continue", below(url_rect, 16, p.Text("Label_Splash_Continue")));
    // The bar's full width; while a database loads the loader draws its share of it.
    const Box bar = p.Get("Label_Splash_PRG");
    p.Put("Label_Splash_PRG",
          QRect(stat_rect.left() - 20, stat_rect.bottom() + 1 + 16,
                bar.Shown ? bar.Rect.width() : stat.width() + 40, Progress_Height));
    const QSize right = p.Text("Label_Splash_Right");
    const QRect right_rect(Centred(W, right.width()), H - right.height() - 8, right.width(),
                           right.height());
    p.Put("Label_Splash_Right", right_rect);
    const QSize admin = p.Text("Label_User_Login_Admin");
    p.Put("Label_User_Login_Admin", Centred(W, admin.width()),
          right_rect.top() - admin.height() - 8, admin);
    const int tiles_w = Tiles_Width;
    p.Put("Picture_User_Sel_Frame", QRect(Centred(W, tiles_w), 0, tiles_w, H - 45));
    const int strip_h = p.Size("Picture_User_Sel").height();
    const QRect strip(Strip_Margin, Centred(H - 45, strip_h), tiles_w - 2 * Strip_Margin, strip_h);
    p.Put("Picture_User_Sel", strip);
    const QSize tiles_title = p.Text("Label_User_Sel_Show");
    p.Put("Label_User_Sel_Show", lead(tiles_w, Strip_Margin, tiles_title.width()),
          strip.top() - tiles_title.height() - 8, tiles_title);
    const QSize ctrl = p.Size("Picture_CTRL");
    p.Put("Picture_CTRL", Centred(W, ctrl.width()), Centred(H, ctrl.height()), ctrl);

    // The no-database notice on the window's own surface, centred below the notification
    // panel.
    const QSize db_no = p.Size("Image_DB_NO");
    const QRect db_no_rect(Centred(W, db_no.width()),
                           Nearest((H - noti_h) / 2.0 + noti_h - db_no.height() / 2.0),
                           db_no.width(), db_no.height());
    p.Put("Image_DB_NO", db_no_rect);
    const QRect db_no_text = below(db_no_rect, 8, p.Text("Label_DB_NO"));
    p.Put("Label_DB_NO", db_no_text);
    p.Put("Label_DB_NO_URL", below(db_no_text, 8, p.Text("Label_DB_NO_URL")));
    return out;
}

}  // namespace Module_Main_Layout
