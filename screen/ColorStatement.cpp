/*
 * Checks the arguments of a colour statement and puts them into the main window's screen state.
 * SetTextColor takes only the arguments that the mask names, and ResolveTextColor then derives the
 * attribute in force and the glyph's colour value from the colour number and attribute together.
 */
#include "screen/ColorStatement.h"

#include "base/Fault.h"
#include "base/MainWindow.h"
#include "screen/ScreenModel.h"

namespace tavorix {

namespace {

constexpr ErrorCode kIllegalCall = 5;

bool ValidAttribute(std::uint16_t attribute) {
  const std::int32_t a = attribute & kAttributeBits;
  return a == kAttributeNormal || a == kAttributeReverse || a == kAttributeBright ||
         a == kAttributeBrightReverse;
}

}  // namespace

void ResolveTextColor(ScreenState& state) {
  std::int32_t a = state.attribute;
  // The mark means that an earlier colour of 8 or more forced the reverse, so it is taken back
  // before the present colour is judged.
  if ((a & kForcedReverseMark) != 0) {
    a &= kAttributeBits;
    if (a == kAttributeReverse) a = kAttributeNormal;
    if (a == kAttributeBrightReverse) a = kAttributeBright;
  }
  const ColorIndex f = state.foreground;
  std::int32_t index = f;
  if (f >= 8) {
    const bool dim = a == kAttributeNormal || a == kAttributeReverse;
    // Colour 12 with the normal attribute becomes marked reverse with index 4; with bright it
    // becomes marked bright reverse with index 12. A later colour 3 brings back normal or bright.
    a = (dim ? kAttributeReverse : kAttributeBrightReverse) | kForcedReverseMark;
    index = dim ? f - 8 : f;
  } else if (a == kAttributeBright || a == kAttributeBrightReverse) {
    index = f + 8;
  }
  state.attribute = a;
  state.glyphColor = state.foregroundPalette[static_cast<std::size_t>(index & 15)];
}

void SetTextColor(std::int16_t device, std::uint16_t foreground, std::uint16_t background,
                  std::uint16_t third, std::uint16_t attribute, std::uint16_t mask) {
  const platform::WindowHandle window = LiveMainWindow();
  if (device != 0 || window == 0) {
    RaiseError(kNoMainWindow);
    return;
  }
  // An empty mask changes nothing, yet a missing window has already raised its error.
  if (mask == 0) return;
  ScreenState* stored = FindScreenState(window);
  if (stored == nullptr) {
    RaiseError(kScreenFailure);
    return;
  }
  // The changes are made on a copy and stored only when every check passed.
  ScreenState state = *stored;
  const bool attributeGiven = (mask & kColorAttribute) != 0;
  const bool foregroundGiven = (mask & kColorForeground) != 0;
  if (attributeGiven && !ValidAttribute(attribute)) return RaiseError(kIllegalCall);
  if (foregroundGiven) {
    if (foreground > 15) return RaiseError(kIllegalCall);
    state.foreground = foreground;
    // Stored before resolving, because a colour of 8 or more picks its forced reverse by this
    // attribute.
    if (attributeGiven) state.attribute = attribute;
    ResolveTextColor(state);
  }
  if ((mask & kColorBackground) != 0) {
    if (background > 15) return RaiseError(kIllegalCall);
    state.background = background;
    state.backgroundColorValue = state.backgroundPalette[background];
  }
  if ((mask & kColorThird) != 0) {
    if (third > 15) return RaiseError(kIllegalCall);
    state.thirdColor = third;
    state.thirdColorValue = state.backgroundPalette[third];
  }
  // A colour of 8 or more given in the same call has already absorbed the attribute above. Given
  // alone, the attribute is resolved against the stored colour, so a stored 12 forces the reverse
  // again.
  if (attributeGiven && (!foregroundGiven || foreground <= 7)) {
    state.attribute = attribute;
    ResolveTextColor(state);
  }
  *stored = state;
}

}  // namespace tavorix
