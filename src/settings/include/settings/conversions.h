// SPDX-License-Identifier: MIT
// The two ways a stored text becomes a number, in one place: the leading-number rule
// ("200%" gives 200) and the full conversion, which fails on anything but a number.
#pragma once

#include <QString>
#include <optional>

namespace pictavo {

// The number the text starts with (after blanks), 0 when it starts with none.
double leadingNumber(const QString &text);

// The whole text as a number; nothing when it is empty or not a number.
std::optional<double> toNumber(const QString &text);
// Rounded to the nearest whole number, an exact half to the even one; nothing on overflow.
std::optional<qint16> toInt16(const QString &text);
std::optional<qint32> toInt32(const QString &text);
// A number is true unless zero; the words True and False are understood.
std::optional<bool> toTruth(const QString &text);

// Rounds half to even, as every conversion to a whole number here does.
double roundHalfEven(double value);

// The shortest decimal text of a number, without grouping or exponent for whole numbers.
QString numberText(double value);

}  // namespace pictavo
