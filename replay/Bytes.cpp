#include "replay/Bytes.h"

void TByteWriter::U16(std::uint32_t v)
{
    U8(v);
    U8(v >> 8);
}

void TByteWriter::U32(std::uint32_t v)
{
    U16(v);
    U16(v >> 16);
}

void TByteWriter::U64(std::uint64_t v)
{
    U32(static_cast<std::uint32_t>(v));
    U32(static_cast<std::uint32_t>(v >> 32));
}

void TByteWriter::Var(std::uint64_t v)
{
    while (v >= 0x80) {
        U8((v & 0x7f) | 0x80);
        v >>= 7;
    }
    U8(static_cast<std::uint32_t>(v));
}

void TByteWriter::SignedVar(std::int64_t v)
{
    Var((static_cast<std::uint64_t>(v) << 1) ^ static_cast<std::uint64_t>(v >> 63));
}

std::uint32_t TByteReader::U8()
{
    if (at_ >= bytes_.size()) {
        failed_ = true;
        return 0;
    }
    return bytes_[at_++];
}

std::uint32_t TByteReader::U16()
{
    std::uint32_t lo = U8();
    return lo | (U8() << 8);
}

std::uint32_t TByteReader::U32()
{
    std::uint32_t lo = U16();
    return lo | (U16() << 16);
}

std::uint64_t TByteReader::U64()
{
    std::uint64_t lo = U32();
    return lo | (std::uint64_t(U32()) << 32);
}

std::uint64_t TByteReader::Var()
{
    std::uint64_t v = 0;
    for (int shift = 0; shift < 64; shift += 7) {
        std::uint32_t b = U8();
        v |= std::uint64_t(b & 0x7f) << shift;
        if (!(b & 0x80)) return v;
    }
    failed_ = true; // more than ten bytes: no number of ours
    return 0;
}

std::int64_t TByteReader::SignedVar()
{
    std::uint64_t v = Var();
    return static_cast<std::int64_t>(v >> 1) ^ -static_cast<std::int64_t>(v & 1);
}

std::span<const std::uint8_t> TByteReader::Bytes(std::size_t n)
{
    if (n > Left()) {
        failed_ = true;
        at_ = bytes_.size();
        return {};
    }
    auto part = bytes_.subspan(at_, n);
    at_ += n;
    return part;
}
