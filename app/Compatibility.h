// The compatibility computation, run statement by statement as the program's source lines hold
// it: the small kana folded (lines 23-27), the first row of digits (36-43), one reduction of a row
// (49-57) and the stop rule (59-60). The fortune program runs these with its statement hook, so
// the pump, a break and the line of an error report see every statement; the values, the storage
// of the texts and the errors raised are the program's.
#pragma once

#include <cstdint>

#include "text/TextString.h"

namespace tavorix {

// How each statement begins: `line` for the first statement of a numbered source line, `further`
// for a further statement of the line that runs (a then-part). Both must be set.
struct Statements {
  void (*line)(std::uint16_t number);
  void (*further)();
};

// Every small kana of `name` (an entry of `small`) becomes the entry of `large` at its place, in
// place; lengths stay the same.
void NormalizeSmallKana(TextString& name, const TextString& small, const TextString& large,
                        const Statements& statements);

// The digit of a character of `name` (lines 39-41): its vowel column 1-5 in the kana table
// `table`; ん gives 0, any character not in the table 5. `counter` is the loop's counter, which
// names the character and is rounded to its position within each statement that reads it.
std::int16_t KanaDigit(const TextString& name, float counter, const TextString& table,
                       const Statements& statements);

// `row` becomes the first row of the pyramid: one ASCII digit per character of `name`.
void BuildDigitRow(TextString& row, const TextString& name, const TextString& table,
                   const Statements& statements);

// One step of the pyramid: `next` is built from `row`, each digit the sum of two neighbours
// modulo 10, the step counter goes up by one, and `row` becomes a copy of `next`. A row of one
// digit has no pair: a partner counts as 0 and the digit stays.
void ReduceDigitRow(TextString& row, TextString& next, std::int16_t& step,
                    const Statements& statements);

// A reduced row ends the computation when it reads "100" or has two digits.
bool IsFinalRow(const TextString& row, const Statements& statements);

}  // namespace tavorix
