// The reply table's rows and its lookup.
#include "reply_table.h"

#include <array>

namespace quillet {

namespace {

using Kind = ReplyRow::Kind;
using Totals = ReplyRow::Totals;

// Makes a row that counts money. The receive loop adds one to the count at the given row of the
// coin or bill list, puts nameText beside it and adds cents to the total, so a quarter is 25 and a
// $20 bill 2000. The caption is null because a credit leaves the status caption alone.
constexpr ReplyRow credit(const char *code, Totals totals, std::int16_t row, const char *nameText, std::int64_t cents,
                          const char *logLine)
{
    return {Kind::Credit, code, totals, row, nameText, cents, nullptr, logLine};
}

// Makes a row that only reports. The coin list, row 0 and zero cents are fillers that the receive
// loop doesn't read for this kind, so a dispensed or rejected coin leaves counts and total
// unchanged.
constexpr ReplyRow status(const char *code, const char *caption, const char *logLine)
{
    return {Kind::Status, code, Totals::Coin, 0, nullptr, 0, caption, logLine};
}

// Makes a row without texts: the receive loop takes the caption from its next read of the port and
// logs that.
constexpr ReplyRow furtherRead(const char *code)
{
    return {Kind::FurtherRead, code, Totals::Coin, 0, nullptr, 0, nullptr, nullptr};
}

constexpr auto Coin = Totals::Coin;
constexpr auto Bill = Totals::Bill;

// Codes must be written as the receive loop looks them up: the first eight characters of a chunk,
// trimmed of spaces, with capital hex digits. "08 01" thus matches "08 01" alone but not "08 01
// 00". Several codes may share a list row, as the three nickel codes share row 0, and the latest
// one's name is shown. The size must equal the number of entries: a spare element would have a
// null code, which an empty reply code matches.
constexpr std::array<ReplyRow, 62> rows = {{
    // Coins accepted by the changer.
    credit("08 50 00", Coin, 0, "Nickel (Tube Low)", 5, "Received a Nickel, Warning Nickel Tube Low"),
    credit("08 50 06", Coin, 0, "Nickel received", 5, "Received a Nickel"),
    credit("08 40 4C", Coin, 0, "Nickel received (Tube Full)", 5, "Received a Nickel, Nickel Tube Full"),
    credit("08 51 00", Coin, 1, "Dime (Tube Low)", 10, "Received a Dime, Warning Dime Tube Low"),
    credit("08 51 08", Coin, 1, "Dime received ", 10, "Received a Dime"),
    credit("08 41 6B", Coin, 1, "Dime received (Tube Full)", 10, "Received a Dime, Dime Tube Full"),
    credit("08 52 00", Coin, 2, "Quarter (Tube Low)", 25, "Received a Quarter, Warning Quarter Tube Low"),
    credit("08 52 06", Coin, 2, "Quarter ", 25, "Received a Quarter"),
    credit("08 42 4B", Coin, 2, "Quarter (Tube Full)", 25, "Received a Quarter, Quarter Tube Full"),
    credit("08 42 15", Coin, 2, "Quarter received (Tube Full)", 25, "Received a Quarter, Quarter Tube Full"),
    credit("08 44 00", Coin, 3, "Canadian Dollar ", 100, "Received a Canadian Dollar Coin"),
    credit("08 45 00", Coin, 4, "Canadian Two Dollar", 200, "Received a Canadian Two Dollar Coin"),
    // Bills accepted by the validator.
    credit("30 80 09", Bill, 0, "$1", 100, "Received a One Dollar Bill - ($1)"),
    credit("30 81 09", Bill, 1, "$2", 200, "Received a Two Dollar Bill - ($2)"),
    credit("30 82 09", Bill, 2, "$5", 500, "Received a Five Dollar Bill - ($5)"),
    credit("30 83 09", Bill, 3, "$10", 1000, "Received a Ten Dollar Bill - ($10)"),
    credit("30 84 09", Bill, 4, "$20", 2000, "Received a Twenty Dollar Bill - ($20)"),
    // Coin changer events.
    status("02", "Dispensing coin", "Dispensing coin"),
    status("08 90 00", "Dispensing Nickel", "Dispensing Nickel - Code (08 90 00) "),
    status("08 90 06", "Dispensing Nickel", "Dispensing Nickel - Code (08 90 06)"),
    status("08 90 4C", "Dispensing Nickel", "Dispensing Nickel - Code (08 90 4C)"),
    status("08 91 00", "Dispensing Dime", "Dispensing Dime - Code (08 91 00)"),
    status("08 91 08", "Dispensing Dime", "Dispensing Dime - Code (08 91 08)"),
    status("08 91 6B", "Dispensing Dime", "Dispensing Dime - Code (08 91 6B)"),
    status("08 92 00", "Dispensing Quarter", "Dispensing Quarter - Code (08 92 00)"),
    status("08 92 06", "Dispensing Quarter", "Dispensing Quarter - Code (08 92 06)"),
    status("08 92 4B", "Dispensing Quarter", "Dispensing Quarter - Code (08 92 4B)"),
    status("08 92 15", "Dispensing Quarter", "Dispensing Quarter - Code (08 92 15)"),
    status("08 70 00", "Nickel rejected", "Nickel rejected - Code (08 70 00)"),
    status("08 70 06", "Nickel rejected", "Nickel rejected - Code (08 70 06)"),
    status("08 70 4C", "Nickel rejected", "Nickel rejected - Code (08 70 4C)"),
    status("08 71 00", "Dime rejected", "Dime rejected - Code (08 71 00)"),
    status("08 71 08", "Dime rejected", "Dime rejected - Code (08 71 08)"),
    status("08 71 6B", "Dime rejected", "Dime rejected - Code (08 71 6B)"),
    status("08 72 00", "Quarter rejected", "Quarter rejected - Code (08 72 00)"),
    status("08 72 06", "Quarter rejected", "Quarter rejected - Code (08 72 06)"),
    status("08 72 4B", "Quarter rejected", "Quarter rejected - Code (08 72 4B)"),
    status("08 74 00", "Dollar Coin rejected", "Dollar Coin rejected - Code (08 74 00)"),
    status("08 75 00", "Two Dollar Coin rejected", "Two Dollar Coin rejected - Code (08 75 00)"),
    status("08 01", "Coin Returned", "Coin Returned - Code (08 01)"),
    status("08 21", "Bad Coin or Slug", "Coin Returned - Code (08 21)"),
    furtherRead("CC"),
    status("08 03", "No credit", "No credit- Code (08 03)"),
    status("08 04", "Defective sensor", "Defective sensor - Code (08 04)"),
    status("08 05", "Double Arrival", "Double Arrival - Code (08 05)"),
    status("08 06", "Acceptor unplugged", "Acceptor unplugged - Code (08 06)"),
    status("08 07", "Tube Jam", "Tube Jam - Code (08 07)"),
    status("08 08", "Checksum error", "Checksum error - Code (08 08)"),
    status("08 09", "Routing error", "Routing error - Code (08 09)"),
    status("08 0A", "Changer busy", "Changer busy - Code (08 0A)"),
    status("08 0C", "Coin jam", "Coin jam - Code (08 0C)"),
    // Bill validator events.
    status("30 01", "Defective motor", "Defective motor - Code (30 01)"),
    status("30 02", "Sensor problem", "Sensor problem - Code (30 02)"),
    status("30 03", "Validator Busy", "Validator Busy - Code (30 03)"),
    status("30 04", "ROM Checksum Error", "ROM Checksum Error - Code (30 04)"),
    status("30 05", "Validator jammed", "Validator jammed - Code (30 05)"),
    status("30 06", "Validator was reset", "Validator was reset - Code (30 06)"),
    status("30 07", "Bill Removed", "Bill Removed - Code (30 07)"),
    status("30 08", "Cash box out of position", "Cash box out of position - Code (30 08)"),
    status("30 0A", "Invalid escrow request", "Invalid escrow request - Code (30 0A)"),
    status("30 0B", "Bill rejected", "Bill rejected - Code (30 0B)"),
    status("30 14", "Bill not accepted", "Bill not accepted - Code (30 14)"),
}};

} // namespace

// A view of the static table, not a copy; it stays valid for the whole run.
std::span<const ReplyRow> replyTable()
{
    return rows;
}

// Compares the whole code, case included, and takes the first match, so a code listed twice would
// use its upper row. With 62 rows a plain scan is enough. The pointer leads into the static table
// and must not be deleted.
const ReplyRow *findReply(const QString &code)
{
    // By reference, since the address is returned; the address of a copy would dangle.
    for (const ReplyRow &row : rows)
        if (code == QLatin1String(row.code))
            return &row;
    // An unknown code is no error: the receive loop skips the decoding but still lists the chunk
    // and writes it to log.txt.
    return nullptr;
}

} // namespace quillet
