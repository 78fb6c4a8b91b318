#pragma once

#include <algorithm>
#include <array>
#include <concepts>
#include <cstddef>
#include <ostream>
#include <stdexcept>
#include <string_view>
#include <type_traits>

namespace wayp {

// Text of at most CAPACITY bytes held in place, so that number texts are made without the heap.
// Outgrowing the capacity is a fault of the caller: it throws std::length_error.
template <std::size_t CAPACITY>
class FixedText {
  public:
    FixedText() = default;
    // Implicit, so that a literal (or any text) stands for the text it holds.
    template <class Text>
    requires std::is_convertible_v<const Text&, std::string_view> FixedText(const Text& text) {
        append(std::string_view(text));
    }

    void push_back(char c) {
        if (size_ == CAPACITY) {
            throw std::length_error("fixed text full");
        }
        bytes_[size_++] = c;
    }
    void append(std::string_view text) {
        if (text.size() > CAPACITY - size_) {
            throw std::length_error("fixed text full");
        }
        std::copy_n(text.data(), text.size(), bytes_.data() + size_);
        size_ += text.size();
    }
    void append(std::size_t count, char c) {
        if (count > CAPACITY - size_) {
            throw std::length_error("fixed text full");
        }
        std::fill_n(bytes_.begin() + size_, count, c);
        size_ += count;
    }
    // Grows the text by `count` bytes, left as they are for the caller to write; gives where
    // they start.
    char* extend(std::size_t count) {
        if (count > CAPACITY - size_) {
            throw std::length_error("fixed text full");
        }
        size_ += count;
        return bytes_.data() + size_ - count;
    }
    // Drops the bytes from `size` on.
    void resize(std::size_t size) { size_ = size < size_ ? size : size_; }
    void clear() { size_ = 0; }

    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    std::size_t room() const { return CAPACITY - size_; }
    char operator[](std::size_t index) const { return bytes_[index]; }
    char& operator[](std::size_t index) { return bytes_[index]; }
    char front() const { return bytes_[0]; }
    char* data() { return bytes_.data(); }
    const char* data() const { return bytes_.data(); }
    std::string_view view() const { return {bytes_.data(), size_}; }
    operator std::string_view() const { return view(); }

    friend bool operator==(const FixedText& a, std::string_view b) { return a.view() == b; }
    // Two texts of one capacity compare as texts, not through a conversion of either: with one
    // the comparison would be ambiguous.
    template <class Other>
    requires std::same_as<Other, FixedText>
    friend bool operator==(const FixedText& a, const Other& b) { return a.view() == b.view(); }
    friend std::ostream& operator<<(std::ostream& out, const FixedText& text) {
        return out << text.view();
    }

  private:
    // Only the first size_ bytes are ever read, so the rest is left as it comes.
    std::array<char, CAPACITY> bytes_;
    std::size_t size_ = 0;
};

}  // namespace wayp
