// The bus commands of the three device panels: one row per one-shot button, in panel order, with
// the button's place, caption and tooltip, the command's bytes, its action-log line and the prefix
// of its error line. The escrow toggle has no row: its two commands are below.
#pragma once

#include "twips.h"

#include <QByteArray>
#include <QString>

#include <span>

namespace quillet {

enum class Panel { BillValidator = 1, Cashless = 2, CoinChanger = 3 };

struct CommandRow {
    Panel panel;
    const char *control;
    const char *caption;
    const char *toolTip;
    QByteArray bytes;
    const char *logLine;
    const char *errorPrefix;
    forms::Twips place;
    bool selectsLastRow = true; // false for the one button that leaves the log's selection alone
};

std::span<const CommandRow> commandTable();

// The escrow toggle on the Bill Validator panel.
struct EscrowToggle {
    static constexpr const char *control = "cmdDTRtoggle";
    static constexpr const char *toolTip = "Enable/Disable Escrow";
    static constexpr const char *errorPrefix = "Error enabling/disabling escrow, ";
    static constexpr const char *enableCaption = "Enable Escrow";
    static constexpr const char *disableCaption = "Disable Escrow";
    static constexpr const char *enabledLine = "Escrow Enabled";
    static constexpr const char *disabledLine = "Escrow Disabled";
    static QByteArray enableBytes() { return QByteArray("\x34\x00\x1F\x00\x01", 5); }
    static QByteArray disableBytes() { return QByteArray("\x34\x00\x1F\x00\x00", 5); }
    static constexpr forms::Twips place{2160, 840, 1695, 375};
};

} // namespace quillet
