// Screenshots: the screen as it looks now, written as an 8-bit RGB PNG.
#include <png.h>

#include <cstdio>
#include <filesystem>
#include <vector>

#include "screen/Display.h"

bool SaveScreenshot(const std::string& path)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    // With null handlers libpng uses its own, which report an error by jumping back to the setjmp
    // below.
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info) {
        png_destroy_write_struct(&png, nullptr);
        std::fclose(file);
        return false;
    }
    // Built before setjmp, so a jump back never crosses its construction and each return frees it.
    std::vector<png_byte> row(ScreenWidth * 3);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(file);
        // A failure midway leaves a partial PNG, so it is removed.
        std::remove(path.c_str());
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, ScreenWidth, ScreenHeight, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    const std::uint8_t* screen = ScreenBytes();
    const std::uint32_t* rgb = ScreenRgb();
    for (int y = 0; y < ScreenHeight; ++y) {
        for (int x = 0; x < ScreenWidth; ++x) {
            // The screen holds register indices; the colour is 0xRRGGBB, so 0x3232F0 is stored as
            // 50, 50, 240.
            std::uint32_t c = rgb[screen[y * ScreenWidth + x]];
            row[x * 3] = static_cast<png_byte>(c >> 16);
            row[x * 3 + 1] = static_cast<png_byte>(c >> 8);
            row[x * 3 + 2] = static_cast<png_byte>(c);
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // Flushing brings out write errors still hidden in the buffer. fclose stands left of && so
    // that it runs even after a failed flush.
    bool ok = std::fflush(file) == 0;
    ok = std::fclose(file) == 0 && ok;
    if (!ok) std::remove(path.c_str());
    return ok;
}

void SaveNumberedScreenshot()
{
    // Takes the first free number and tries once, whether or not the write succeeds. With all 9999
    // names taken, nothing is written.
    for (int n = 1; n < 10000; ++n) {
        char name[32];
        std::snprintf(name, sizeof name, "arena-%04d.png", n);
        if (std::filesystem::exists(name)) continue;
        if (!SaveScreenshot(name)) std::fprintf(stderr, "arena: cannot write %s\n", name);
        return;
    }
}
