// The money total's texts. The total is kept in whole cents, so the sum the operator reads is exact.
#pragma once

#include <QLocale>
#include <QString>

#include <cstdint>

namespace quillet {

// The total in the pattern "###0.00": at least one integer digit, no grouping, two decimals, and the
// decimal separator of the regional settings.
QString plainAmount(std::int64_t cents, const QLocale &locale);

} // namespace quillet
