#pragma once
// The one quoting routine for the rare place where a value must be written
// into xBase condition text (prefer the condition builder, condition.h).
//
// quoteText wraps the bytes in double quotes and doubles every double quote
// inside; the expression parser reads a doubled delimiter inside a literal as
// one character of the value. Whatever the value holds (quotes of either
// kind, ".or.", parentheses, Korean text), the result is exactly one text
// literal whose value is the input: the input cannot end the literal early.

#include <QByteArray>
#include <QByteArrayView>

namespace gwdb {

QByteArray quoteText(QByteArrayView value);

} // namespace gwdb
