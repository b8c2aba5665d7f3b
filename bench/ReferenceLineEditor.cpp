// The reference for the line editor's keys per second: a plain fixed-buffer editor over an 80 × 24
// grid of bytes, taking the same events as BM_LineEditorKeys and rewriting the tail of the line
// from the first changed byte on every key, with the same keys, limit, insert and overwrite rules,
// double- byte characters kept whole at the row ends and the grid scrolled when the line passes its
// end. It draws nothing beyond the grid; the ratio of the two is what a key costs in the real
// editor.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

#include "bench/MixedKeys.h"

namespace tavorix {
namespace {

class ReferenceEditor {
 public:
  ReferenceEditor() { grid_.fill(' '); }

  // One event as the window routes it: a character byte, or the code of an editing key pressed.
  void Event(const platform::NativeEvent& event) {
    using Kind = platform::NativeEvent::Kind;
    if (event.kind == Kind::Character) return Key(static_cast<std::uint8_t>(event.code));
    if (event.kind != Kind::Key || !event.down) return;
    switch (event.code) {
      case platform::kKeyDelete: return Key(4);
      case platform::kKeyHome: return Key(11);
      case platform::kKeyInsert: return Key(18);
      case platform::kKeyRight: return Key(28);
      case platform::kKeyLeft: return Key(29);
      default: return;
    }
  }

  int Beeps() const { return beeps_; }
  int Cursor() const { return cursor_; }
  const std::uint8_t* Grid() const { return grid_.data(); }

 private:
  static constexpr int kColumns = 80;
  static constexpr int kCells = kColumns * 24;
  static constexpr int kLimit = 255;

  static bool IsLead(std::uint8_t b) {
    return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
  }

  // Bytes of the character at position i of the line.
  int SizeAt(int i) const { return IsLead(line_[i]) && i + 1 < length_ ? 2 : 1; }

  // Bytes of the character before position i: 2 when byte i - 1 is a trail byte.
  int SizeBefore(int i) const {
    int p = 0, last = 0;
    while (p < i) last = SizeAt(p), p += last;
    return last;
  }

  void Key(std::uint8_t code) {
    Edit(code);
    PlaceCursor();
  }

  void Edit(std::uint8_t code) {
    if (held_ != 0) {
      if (code >= 0x20) {
        const std::uint8_t pair[2] = {held_, code};
        held_ = 0;
        return Enter(pair, 2);
      }
    } else if (code >= 0x20) {
      if (IsLead(code)) {
        held_ = code;
        return;
      }
      return Enter(&code, 1);
    }
    switch (code) {
      case 4:
        if (position_ < length_) Remove(position_, SizeAt(position_));
        return;
      case 5: length_ = position_, Rewrite(position_); return;
      case 8:
        if (position_ > 0) position_ -= SizeBefore(position_), Remove(position_, SizeAt(position_));
        return;
      case 11: position_ = 0; return;
      case 12: length_ = position_ = 0, Rewrite(0); return;
      case 13: return Finish();
      case 18: insert_ = !insert_; return;
      case 28:
        if (position_ < length_) position_ += SizeAt(position_);
        return;
      case 29:
        if (position_ > 0) position_ -= SizeBefore(position_);
        return;
      default: return;
    }
  }

  void Enter(const std::uint8_t* bytes, int size) {
    const int at = position_;
    if (insert_ || at == length_) {
      if (length_ + size > kLimit) return Beep();
      std::memmove(line_ + at + size, line_ + at, static_cast<std::size_t>(length_ - at));
      length_ += size;
    } else if (size == 1) {
      if (SizeAt(at) == 2) line_[at + 1] = ' ';
    } else if (SizeAt(at) == 1) {
      if (at + 1 == length_) {
        if (length_ + 1 > kLimit) return Beep();
        ++length_;
      } else if (SizeAt(at + 1) == 2) {
        line_[at + 2] = ' ';
      }
    }
    std::memcpy(line_ + at, bytes, static_cast<std::size_t>(size));
    position_ += size;
    Rewrite(at);
  }

  void Remove(int at, int size) {
    std::memmove(line_ + at, line_ + at + size, static_cast<std::size_t>(length_ - at - size));
    length_ -= size;
    Rewrite(at);
  }

  // The line from position `from` on, laid out from the cell after the byte before it: a double-
  // byte character never starts in the last column; cells it covered before and no longer covers
  // become blank. cell_[i] is where the layout stands before byte i (ahead of a filler cell).
  void Rewrite(int from) {
    int cell = cell_[from];
    for (int i = from; i < length_;) {
      const int size = SizeAt(i);
      cell_[i] = cell;
      if (size == 2 && (start_ + cell) % kColumns == kColumns - 1) grid_[start_ + cell++] = ' ';
      for (int b = 0; b < size; ++b, ++i) grid_[start_ + cell++] = line_[i];
    }
    cell_[length_] = cell;
    for (int c = cell; c < extent_; ++c) grid_[start_ + c] = ' ';
    extent_ = cell;
    if (start_ + cell >= kCells) Scroll();
  }

  void Scroll() {
    std::memmove(grid_.data(), grid_.data() + kColumns, kCells);
    std::memset(grid_.data() + kCells, ' ', kColumns);
    start_ -= kColumns;
  }

  // The cursor goes behind the line, then to column 0 of the next row, where the next line starts.
  void Finish() {
    start_ = ((start_ + cell_[length_]) / kColumns + 1) * kColumns;
    if (start_ >= kCells) Scroll();
    length_ = position_ = extent_ = 0;
    insert_ = true;
    held_ = 0;
  }

  // The cursor at the cell of the edit position: behind a filler cell when one comes before it.
  void PlaceCursor() {
    cursor_ = start_ + cell_[position_];
    if (position_ < length_ && SizeAt(position_) == 2 && cursor_ % kColumns == kColumns - 1) {
      ++cursor_;
    }
  }

  void Beep() { ++beeps_; }

  // One row more than the grid, so that a line passing the end is written before the grid scrolls.
  std::array<std::uint8_t, kCells + kColumns> grid_;
  std::uint8_t line_[kLimit + 1] = {};
  int cell_[kLimit + 2] = {};
  int length_ = 0, position_ = 0, extent_ = 0, start_ = 0, cursor_ = 0;
  bool insert_ = true;
  std::uint8_t held_ = 0;
  int beeps_ = 0;
};

void BM_ReferenceEditorKeys(benchmark::State& state) {
  const std::vector<platform::NativeEvent> events = MakeMixedKeys();
  for (auto _ : state) {
    ReferenceEditor editor;
    for (const platform::NativeEvent& event : events) editor.Event(event);
    benchmark::DoNotOptimize(editor.Beeps());
    benchmark::DoNotOptimize(editor.Cursor());
  }
  const double keys = static_cast<double>(kMixedKeys) * static_cast<double>(state.iterations());
  state.counters["keys_per_second"] = benchmark::Counter(keys, benchmark::Counter::kIsRate);
}

BENCHMARK(BM_ReferenceEditorKeys)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tavorix
