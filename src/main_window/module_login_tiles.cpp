#include "main_window/module_login_tiles.h"

namespace Module_Login_Tiles {

Tile_Strip Tile_Places(int count, int picture_height) {
    Tile_Strip strip;
    int picture_top = 8;
    for (int i = 0; i < count; ++i) {
        if (i > 0) picture_top += picture_height + 16;
        strip.Tiles.push_back({picture_top, picture_top + 16, picture_top - 4, picture_height + 8});
    }
    // Tile 0 keeps its initial frame when there is none to place.
    const Tile_Place last =
        strip.Tiles.empty() ? Tile_Place{8, 24, 4, picture_height + 8} : strip.Tiles.back();
    strip.Height = last.Frame_Top + last.Frame_Height + 20;
    return strip;
}

}  // namespace Module_Login_Tiles
