// The money total's texts.
#include "money.h"

namespace quillet {

QString plainAmount(std::int64_t cents, const QLocale &locale)
{
    // Worked in unsigned so that the most negative total has a magnitude too; the console only adds.
    const bool negative = cents < 0;
    const std::uint64_t magnitude =
        negative ? 0 - static_cast<std::uint64_t>(cents) : static_cast<std::uint64_t>(cents);
    const std::uint64_t fraction = magnitude % 100;
    QString text;
    if (negative)
        text += u'-';
    text += QString::number(magnitude / 100);
    text += locale.decimalPoint();
    text += QChar(u'0' + static_cast<char16_t>(fraction / 10));
    text += QChar(u'0' + static_cast<char16_t>(fraction % 10));
    return text;
}

} // namespace quillet
