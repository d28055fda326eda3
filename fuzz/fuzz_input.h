// Fuzz input read as a sequence of choices, so that a target can build a
// structured input (a score, a MusicXML file) from the fuzzer's bytes rather
// than hand the bytes to a parser that refuses nearly all of them at once.
// Every read is defined when the input is exhausted (it then yields zeros),
// and small changes of the bytes make small changes of the structure.
#ifndef FUZZ_FUZZ_INPUT_H
#define FUZZ_FUZZ_INPUT_H

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>

namespace fuzz {

class FuzzInput {
 public:
  FuzzInput(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

  bool Empty() const { return next_ >= size_; }

  std::uint8_t Byte() { return next_ < size_ ? data_[next_++] : 0; }
  bool Bool() { return (Byte() & 1) != 0; }

  // An integer from low to high (inclusive), from as few bytes as the range needs.
  std::int64_t IntIn(std::int64_t low, std::int64_t high) {
    const std::uint64_t span = static_cast<std::uint64_t>(high) - static_cast<std::uint64_t>(low);
    std::uint64_t value = 0;
    for (std::uint64_t left = span; left != 0; left >>= 8) value = (value << 8) | Byte();
    if (span != UINT64_MAX) value %= span + 1;
    return static_cast<std::int64_t>(static_cast<std::uint64_t>(low) + value);
  }

  // One of the choices.
  template <class T>
  T OneOf(std::initializer_list<T> choices) {
    const auto index = static_cast<std::size_t>(IntIn(0, static_cast<std::int64_t>(choices.size()) - 1));
    return choices.begin()[index];
  }

  // Up to maxLength bytes as text: a length byte, then the bytes.
  std::string Text(std::size_t maxLength) {
    const auto length = static_cast<std::size_t>(IntIn(0, static_cast<std::int64_t>(maxLength)));
    std::string text;
    for (std::size_t i = 0; i < length && !Empty(); ++i) text += static_cast<char>(Byte());
    return text;
  }

  // Whatever is left.
  std::string Rest() {
    std::string rest(reinterpret_cast<const char*>(data_ + next_), next_ < size_ ? size_ - next_ : 0);
    next_ = size_;
    return rest;
  }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t next_ = 0;
};

}  // namespace fuzz

#endif  // FUZZ_FUZZ_INPUT_H
