#include "text/ToFullWidth.h"

#include <array>
#include <string_view>

#include "base/Fault.h"
#include "text/CharacterRule.h"

namespace tavorix {

namespace {

constexpr std::uint16_t kBlackSquare = 0x81A1;
constexpr std::uint16_t kVoicedMark = 0x814A;
constexpr std::uint16_t kSemiVoicedMark = 0x814B;

// Full-width forms of 0x20-0x7F: signs, ０-９, Ａ-Ｚ and ａ-ｚ; the delete byte becomes a space.
constexpr std::array<std::uint16_t, 0x60> kAsciiForms = {
    0x8140, 0x8149, 0x8168, 0x8194, 0x8190, 0x8193, 0x8195, 0x8166,  // 0x20  ！”＃＄％＆’
    0x8169, 0x816A, 0x8196, 0x817B, 0x8143, 0x817C, 0x8144, 0x815E,  // 0x28 （）＊＋，－．／
    0x824F, 0x8250, 0x8251, 0x8252, 0x8253, 0x8254, 0x8255, 0x8256,  // 0x30 ０-７
    0x8257, 0x8258, 0x8146, 0x8147, 0x8183, 0x8181, 0x8184, 0x8148,  // 0x38 ８９：；＜＝＞？
    0x8197, 0x8260, 0x8261, 0x8262, 0x8263, 0x8264, 0x8265, 0x8266,  // 0x40 ＠Ａ-Ｇ
    0x8267, 0x8268, 0x8269, 0x826A, 0x826B, 0x826C, 0x826D, 0x826E,  // 0x48 Ｈ-Ｏ
    0x826F, 0x8270, 0x8271, 0x8272, 0x8273, 0x8274, 0x8275, 0x8276,  // 0x50 Ｐ-Ｗ
    0x8277, 0x8278, 0x8279, 0x816D, 0x818F, 0x816E, 0x814F, 0x8151,  // 0x58 ＸＹＺ［￥］＾＿
    0x814D, 0x8281, 0x8282, 0x8283, 0x8284, 0x8285, 0x8286, 0x8287,  // 0x60 ｀ａ-ｇ
    0x8288, 0x8289, 0x828A, 0x828B, 0x828C, 0x828D, 0x828E, 0x828F,  // 0x68 ｈ-ｏ
    0x8290, 0x8291, 0x8292, 0x8293, 0x8294, 0x8295, 0x8296, 0x8297,  // 0x70 ｐ-ｗ
    0x8298, 0x8299, 0x829A, 0x816F, 0x8162, 0x8170, 0x8150, 0x8140,  // 0x78 ｘｙｚ｛｜｝￣
};

// Full-width forms of the half-width katakana and punctuation 0xA0-0xDD.
constexpr std::array<std::uint16_t, 0x3E> kKanaForms = {
    0x8140, 0x8142, 0x8175, 0x8176, 0x8141, 0x8145, 0x8392, 0x8340,  // 0xA0  。「」、・ヲァ
    0x8342, 0x8344, 0x8346, 0x8348, 0x8383, 0x8385, 0x8387, 0x8362,  // 0xA8 ィゥェォャュョッ
    0x815B, 0x8341, 0x8343, 0x8345, 0x8347, 0x8349, 0x834A, 0x834C,  // 0xB0 ーアイウエオカキ
    0x834E, 0x8350, 0x8352, 0x8354, 0x8356, 0x8358, 0x835A, 0x835C,  // 0xB8 クケコサシスセソ
    0x835E, 0x8360, 0x8363, 0x8365, 0x8367, 0x8369, 0x836A, 0x836B,  // 0xC0 タチツテトナニヌ
    0x836C, 0x836D, 0x836E, 0x8371, 0x8374, 0x8377, 0x837A, 0x837D,  // 0xC8 ネノハヒフヘホマ
    0x837E, 0x8380, 0x8381, 0x8382, 0x8384, 0x8386, 0x8388, 0x8389,  // 0xD0 ミムメモヤユヨラ
    0x838A, 0x838B, 0x838C, 0x838D, 0x838F, 0x8393,                  // 0xD8 リルレロワン
};

constexpr int kNoSingleByte = -1;

// ｶ-ﾄ and ﾊ-ﾎ take the voiced mark; their full-width voiced forms follow them in the code table.
constexpr bool TakesVoicedMark(int byte) {
  return (byte >= 0xB6 && byte <= 0xC4) || (byte >= 0xCA && byte <= 0xCE);
}
constexpr bool TakesSemiVoicedMark(int byte) {
  return byte >= 0xCA && byte <= 0xCE;
}

std::uint16_t FullWidthForm(std::uint8_t byte) {
  if (byte >= 0x20 && byte <= 0x7F) return kAsciiForms[byte - 0x20];
  if (byte >= 0xA0 && byte <= 0xDD) return kKanaForms[byte - 0xA0];
  return kBlackSquare;
}

}  // namespace

TextString ToFullWidth(const TextString& text) {
  if (text.Length() > kMaxFullWidthInput) {
    RaiseError(15);
    return {};
  }
  const std::string_view bytes = text.View();
  return TextString::Make(2 * std::int64_t{text.Length()}, [bytes](std::uint8_t* out) {
    std::int64_t written = 0;
    const auto put = [&](std::uint16_t code) {
      out[written++] = static_cast<std::uint8_t>(code >> 8);
      out[written++] = static_cast<std::uint8_t>(code & 0xFF);
    };
    // The previous character when it was single-byte; a trail byte never counts as one.
    int previous = kNoSingleByte;
    for (std::size_t index = 0; index < bytes.size();) {
      const auto byte = static_cast<std::uint8_t>(bytes[index]);
      if (byte >= 0x20 && byte <= 0x7F) {  // digits, letters and signs: no lead byte, no mark
        put(kAsciiForms[byte - 0x20]);
        previous = byte;
        ++index;
        continue;
      }
      if (CharacterSize(bytes, index) == 2) {
        out[written++] = byte;
        out[written++] = static_cast<std::uint8_t>(bytes[index + 1]);
        previous = kNoSingleByte;
        index += 2;
        continue;
      }
      if (IsLeadByte(byte)) {
        put(kBlackSquare);  // a lead byte that ends the text has no character to form
        break;
      }
      if (byte == 0xDE && TakesVoicedMark(previous)) {
        out[written - 1] += 1;
      } else if (byte == 0xDF && TakesSemiVoicedMark(previous)) {
        out[written - 1] += 2;
      } else if (byte == 0xDE) {
        put(kVoicedMark);
      } else if (byte == 0xDF) {
        put(kSemiVoicedMark);
      } else {
        put(FullWidthForm(byte));
      }
      previous = byte;
      ++index;
    }
    return written;
  });
}

}  // namespace tavorix
