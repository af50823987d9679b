#pragma once
// Little-endian integers and variable-length numbers in a byte buffer. Reading never runs
// past the end: a short buffer makes the reader fail and every later read gives 0.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

class TByteWriter {
public:
    void U8(std::uint32_t v) { bytes_.push_back(static_cast<std::uint8_t>(v)); }
    void U16(std::uint32_t v);
    void U32(std::uint32_t v);
    void U64(std::uint64_t v);
    // 7 bits a byte, low first; small numbers take one byte.
    void Var(std::uint64_t v);
    // Signed numbers near zero in few bytes: 0, -1, 1, -2, ... as 0, 1, 2, 3, ...
    void SignedVar(std::int64_t v);
    void Bytes(std::span<const std::uint8_t> b) { bytes_.insert(bytes_.end(), b.begin(), b.end()); }

    std::vector<std::uint8_t>& Data() { return bytes_; }

private:
    std::vector<std::uint8_t> bytes_;
};

class TByteReader {
public:
    explicit TByteReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    std::uint32_t U8();
    std::uint32_t U16();
    std::uint32_t U32();
    std::uint64_t U64();
    std::uint64_t Var();
    std::int64_t SignedVar();
    // The next n bytes, or an empty span (and failure) when fewer are left.
    std::span<const std::uint8_t> Bytes(std::size_t n);

    bool Failed() const { return failed_; }
    std::size_t Left() const { return bytes_.size() - at_; }
    std::size_t At() const { return at_; }

private:
    std::span<const std::uint8_t> bytes_;
    std::size_t at_ = 0;
    bool failed_ = false;
};
