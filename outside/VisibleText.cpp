#include "outside/VisibleText.h"

namespace {

int Escaped(char* line, int used, unsigned char b)
{
    static const char hex[] = "0123456789abcdef";
    line[used++] = '\\';
    line[used++] = 'x';
    line[used++] = hex[b >> 4];
    line[used++] = hex[b & 15];
    return used;
}

} // namespace

int AppendVisible(char* line, int used, unsigned char byte, unsigned char& held)
{
    if (held != 0) {
        // A UTF-8 C1 control is 0xc2 and 0x80..0x9f.
        if (byte >= 0x80 && byte <= 0x9f) {
            used = Escaped(line, Escaped(line, used, held), byte);
            held = 0;
            return used;
        }
        line[used++] = static_cast<char>(held);
        held = 0;
    }
    if (byte == 0xc2) held = byte;
    else if ((byte < 0x20 && byte != '\t' && byte != '\n') || byte == 0x7f) used = Escaped(line, used, byte);
    else line[used++] = static_cast<char>(byte);
    return used;
}
