// The keys of the line editor benchmarks: 100,000 keys of typing and editing drawn from a fixed
// seed, lines ended with Enter, shared by the editor and its fixed-buffer reference.
#pragma once

#include <random>
#include <vector>

#include "platform/Platform.h"
#include "platform/headless/NativeEvent.h"

namespace tavorix {

constexpr int kMixedKeys = 100000;

// The keys as events, made once; a double-byte character is one key of two character events and
// an editing key one of a key-down and a key-up.
inline std::vector<platform::NativeEvent> MakeMixedKeys() {
  std::mt19937 random(4);
  std::uniform_int_distribution<int> choice(0, 99);
  std::vector<platform::NativeEvent> events;
  for (int key = 0; key < kMixedKeys; ++key) {
    const int c = choice(random);
    auto press = [&events](std::uint16_t virtualKey) {
      events.push_back(platform::NativeEvent::KeyDown(virtualKey));
      events.push_back(platform::NativeEvent::KeyUp(virtualKey));
    };
    if (c < 40) {
      events.push_back(platform::NativeEvent::Char(static_cast<std::uint8_t>('a' + c % 26)));
    } else if (c < 60) {
      events.push_back(platform::NativeEvent::Char(0x82));
      events.push_back(platform::NativeEvent::Char(static_cast<std::uint8_t>(0xA0 + c % 80)));
    } else if (c < 70) {
      press(platform::kKeyLeft);
    } else if (c < 78) {
      press(platform::kKeyRight);
    } else if (c < 84) {
      events.push_back(platform::NativeEvent::Char(0x08));
    } else if (c < 89) {
      press(platform::kKeyDelete);
    } else if (c < 92) {
      press(platform::kKeyInsert);
    } else if (c < 95) {
      press(platform::kKeyHome);
    } else if (c < 97) {
      events.push_back(platform::NativeEvent::Char(0x05));
    } else {
      events.push_back(platform::NativeEvent::Char('\r'));
    }
  }
  return events;
}

}  // namespace tavorix
