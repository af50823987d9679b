/*
 * Inflates the stream into one buffer that each round overwrites, since just the byte count and
 * zlib's final result matter.
 */
#include "upload/GzipCheck.h"

#include <zlib.h>

TGzipCheck CheckGzip(const std::string& bytes, unsigned long long most)
{
    z_stream z{};
    // 16 + the largest window: gzip only, not a bare zlib stream.
    if (inflateInit2(&z, 16 + MAX_WBITS) != Z_OK) return TGzipCheck::Damaged;
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    z.avail_in = static_cast<uInt>(bytes.size());
    unsigned long long total = 0;
    int result = Z_OK;
    Bytef out[65536];
    // A cut stream ends the loop too: inflate without input left returns Z_BUF_ERROR.
    while (result == Z_OK && total <= most) {
        z.next_out = out;
        z.avail_out = sizeof out;
        result = inflate(&z, Z_NO_FLUSH);
        total += sizeof out - z.avail_out;
    }
    const bool whole = result == Z_STREAM_END && z.avail_in == 0;
    inflateEnd(&z);
    // Comes first, so even a complete stream past the bound is TooLong.
    if (total > most) return TGzipCheck::TooLong;
    return whole ? TGzipCheck::Whole : TGzipCheck::Damaged;
}
