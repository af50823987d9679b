#pragma once
// A length-prefixed text of at most 255 characters, stored in place.
// Names, messages and the guard string all use it, so a bot can never make
// the engine allocate or overflow when it sets its name.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

class ShortString {
public:
    static constexpr std::size_t MaxLength = 255;

    ShortString() = default;
    explicit ShortString(std::string_view s) { Assign(s); }
    explicit ShortString(const char* s) { Assign(std::string_view(s)); }

    ShortString& operator=(std::string_view s) { Assign(s); return *this; }
    ShortString& operator=(const char* s) { Assign(std::string_view(s)); return *this; }

    // Longer texts are cut at 255 characters.
    void Assign(std::string_view s)
    {
        std::size_t n = s.size() < MaxLength ? s.size() : MaxLength;
        for (std::size_t i = 0; i < n; ++i) chars_[i] = s[i];
        length_ = static_cast<std::uint8_t>(n);
    }

    std::size_t Length() const { return length_; }
    bool Empty() const { return length_ == 0; }
    std::string_view View() const { return {chars_.data(), length_}; }
    std::string Str() const { return std::string(View()); }
    operator std::string_view() const { return View(); }
    char operator[](std::size_t i) const { return chars_[i]; }

    friend bool operator==(const ShortString& a, const ShortString& b) { return a.View() == b.View(); }
    friend bool operator==(const ShortString& a, std::string_view b) { return a.View() == b; }

private:
    std::uint8_t length_ = 0;
    std::array<char, MaxLength> chars_{};
};
