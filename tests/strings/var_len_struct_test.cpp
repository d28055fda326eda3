#include "strings/var_len_struct.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

using Buffer = FinPIVarLenStruct<unsigned char, 0>;

std::vector<unsigned char> Content(const Buffer& b) {
  return std::vector<unsigned char>(b.data, b.data + b.size);
}

// Counts the virtual Clear calls that SetSize makes.
class CountingBuffer : public Buffer {
 public:
  void Clear() override {
    ++clears;
    Buffer::Clear();
  }
  int clears = 0;
};

TEST(VarLenStruct, StartsEmpty) {
  const Buffer b;
  EXPECT_EQ(b.data, nullptr);
  EXPECT_EQ(b.size, 0u);
}

TEST(VarLenStruct, ResizingKeepsWhatFitsAndZeroesTheRest) {
  Buffer b;
  ASSERT_TRUE(b.SetSize(4));
  const unsigned char start[] = {1, 2, 3, 4};
  std::memcpy(b.data, start, 4);

  const unsigned char* before = b.data;
  EXPECT_TRUE(b.SetSize(10));
  EXPECT_NE(b.data, before) << "always a new buffer";
  EXPECT_EQ(Content(b), (std::vector<unsigned char>{1, 2, 3, 4, 0, 0, 0, 0, 0, 0}));

  before = b.data;
  EXPECT_TRUE(b.SetSize(2));
  EXPECT_NE(b.data, before);
  EXPECT_EQ(Content(b), (std::vector<unsigned char>{1, 2}));

  // The same size still moves the content to a new buffer.
  before = b.data;
  EXPECT_TRUE(b.SetSize(2));
  EXPECT_NE(b.data, before);
  EXPECT_EQ(Content(b), (std::vector<unsigned char>{1, 2}));
}

TEST(VarLenStruct, SizeZeroFreesTheBuffer) {
  Buffer b;
  ASSERT_TRUE(b.SetSize(8));
  EXPECT_FALSE(b.SetSize(0));
  EXPECT_EQ(b.data, nullptr);
  EXPECT_EQ(b.size, 0u);
  EXPECT_FALSE(b.SetSize(0)) << "already empty";
  EXPECT_EQ(b.data, nullptr);
}

// Only a first buffer is cleared through the virtual Clear; a resize copies.
TEST(VarLenStruct, FirstBufferIsClearedThroughTheVirtualClear) {
  CountingBuffer b;
  ASSERT_TRUE(b.SetSize(8));
  EXPECT_EQ(b.clears, 1);
  EXPECT_EQ(Content(b), std::vector<unsigned char>(8, 0));
  b.data[0] = 9;
  ASSERT_TRUE(b.SetSize(16));
  EXPECT_EQ(b.clears, 1);
  EXPECT_EQ(b.data[0], 9);
  ASSERT_FALSE(b.SetSize(0));
  ASSERT_TRUE(b.SetSize(4));
  EXPECT_EQ(b.clears, 2) << "empty again, so the next buffer is a first one";
}

// size counts bytes whatever the element: six bytes are three 16-bit units.
TEST(VarLenStruct, SizeCountsBytesAndClearZeroesThemAll) {
  FinPIVarLenStruct<unsigned short, 0> b;
  ASSERT_TRUE(b.SetSize(6));
  EXPECT_EQ(b.size, 6u);
  for (int i = 0; i < 3; ++i) b.data[i] = 0xFFFF;
  b.Clear();
  EXPECT_EQ(b.size, 6u);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(b.data[i], 0) << "unit " << i;
}

// Outside code sees the object as a virtual-table pointer, data, then size,
// and calls Clear through the slot after the destructor's.
TEST(VarLenStruct, LayoutIsTablePointerDataSize) {
  Buffer b;
  const auto* base = reinterpret_cast<const unsigned char*>(&b);
  EXPECT_EQ(reinterpret_cast<const unsigned char*>(&b.data) - base,
            static_cast<std::ptrdiff_t>(sizeof(void*)));
  EXPECT_EQ(reinterpret_cast<const unsigned char*>(&b.size) - base,
            static_cast<std::ptrdiff_t>(2 * sizeof(void*)));
  EXPECT_EQ(sizeof(Buffer), 3 * sizeof(void*));
  EXPECT_EQ(sizeof(b.size), 8u);

#if defined(__x86_64__) || defined(__i386__)
  // In the Itanium C++ ABI on x86, a pointer to a virtual member function
  // holds 1 + the byte offset of its slot. The destructor has two slots
  // (complete and deleting), so Clear is the third.
  auto clear = &Buffer::Clear;
  struct {
    std::uintptr_t ptr;
    std::ptrdiff_t adjust;
  } rep;
  static_assert(sizeof clear == sizeof rep);
  std::memcpy(&rep, &clear, sizeof rep);
  EXPECT_EQ(rep.ptr, 1 + 2 * sizeof(void*));
#endif
}

}  // namespace
