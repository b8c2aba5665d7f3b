// The kana of the fortune's arithmetic (texts::kSmallKanaList, kLargeKanaList, the two halves of
// the column table and kSyllabicN) are system texts; this is the table joined from its halves.
#pragma once

#include "app/AppTexts.h"
#include "text/TextString.h"

namespace tavorix {

// The syllabary in rows of five vowel columns, joined from its two halves once: character
// 5·(row−1)+column holds that kana.
const TextString& KanaColumnTable();

}  // namespace tavorix
