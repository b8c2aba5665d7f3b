// The compatibility computation: from the combined name to the rows of the pyramid and the stop.
#pragma once

#include <cstdint>

#include "text/TextString.h"

namespace tavorix {

// The name with every small kana replaced by its large form; lengths stay the same.
TextString NormalizeSmallKana(const TextString& name);

// The vowel column 1-5 of a character in the kana table; ん gives 0, any other character 5.
std::int16_t KanaDigit(const TextString& character);

// One ASCII digit per character of the name: the first row of the pyramid.
TextString BuildDigitRow(const TextString& name);

// The next row: each digit the sum of two neighbours modulo 10, one digit fewer. A single digit has
// no pair and stays as it is.
TextString ReduceDigitRow(const TextString& row);

// A reduced row ends the computation when it reads "100" or has two digits.
bool IsFinalRow(const TextString& row);

}  // namespace tavorix
