// The reply table: every text code the board prints, in the order the receive loop tries them. The
// credit rows come first (a coin or bill that was accepted), then the status rows (an event that moves
// no money). One status row, "CC", takes its caption from a further read of the port.
#pragma once

#include <QString>

#include <cstdint>
#include <span>

namespace quillet {

struct ReplyRow {
    enum class Kind {
        Credit,      // writes the name row, counts, adds the amount, logs the line
        Status,      // sets the status caption, logs the line
        FurtherRead, // "CC": the caption and the line come from a further read of the port
    };
    enum class Totals { Coin, Bill }; // which name and count lists a credit writes

    Kind kind;
    const char *code;

    // Credit rows.
    Totals totals = Totals::Coin;
    std::int16_t row = 0; // the row of the name list, and of its count list beside it
    const char *nameText = nullptr;
    std::int64_t cents = 0; // the amount, in whole cents

    // Status rows.
    const char *caption = nullptr;

    // Credit and status rows (not the further-read row).
    const char *logLine = nullptr;
};

// All rows, credit rows first, in the order they are tried.
std::span<const ReplyRow> replyTable();

// The first row whose code equals `code` exactly (same length, same characters, case told apart),
// or nullptr.
const ReplyRow *findReply(const QString &code);

// How many characters of the further read become the "CC" caption.
inline constexpr int furtherReadCaptionLength = 17;

} // namespace quillet
