// The command table.
#include "command_table.h"

namespace quillet {

namespace {

// Supplies the fixed list of one-shot commands for the three device panels. Each row joins a
// button's look and place to what a press does: frmQuillet::commandButton_Click takes the bytes as
// the pending command, logs the row's line and uses its prefix for failures. Small helpers work
// out the places and build the byte strings.
constexpr int leftColumn = 240;
// The left column ends at 240 + 1695 = 1935, which leaves 225 twips between the columns.
// EscrowToggle::place repeats this 2160 as a literal and has to change with it.
constexpr int rightColumn = 2160;
constexpr int buttonWidth = 1695;
constexpr int buttonHeight = 375;
// Exceeds the 480 row step by 15, so a tall button fits only in the lowest row of its column.
constexpr int tallHeight = 495;

// Turns a grid cell, with rows counted from 0, into left, top, width and height: at(leftColumn, 4,
// true) gives {240, 2280, 1695, 495}. The Bill Validator rows skip row 1 of the right column, top
// 840, because the escrow toggle sits there.
constexpr forms::Twips at(int column, int row, bool tall = false)
{
    return {column, 360 + 480 * row, buttonWidth, tall ? tallHeight : buttonHeight};
}

// Takes byte values rather than a C string because commands can hold zeros: {0x35, 0x00} must stay
// two bytes, where a string read up to its terminator would stop after the first.
QByteArray bytes(std::initializer_list<unsigned char> values)
{
    QByteArray result;
    for (unsigned char v : values)
        result.append(static_cast<char>(v));
    return result;
}

} // namespace

// Returns a view of a static array, so callers may keep it after the call. frmQuillet holds its
// commandButtons in this order, so moving a row also changes its button's index.
std::span<const CommandRow> commandTable()
{
    using P = Panel;
    // Filled once, on the first call. A row that leaves out the last field gets selectsLastRow =
    // true; cmdBillReturn alone sets it to false.
    static const CommandRow rows[] = {
        {P::BillValidator, "BV_setup", "Setup", "Setup Bill Validator", bytes({0x31}), "Return Set-up information",
         "Error during Bill Validator Setup, ", at(leftColumn, 0)},
        {P::BillValidator, "BV_id", "Identify", "Identify the Bill Validator", bytes({0x37, 0x00}), "Identify",
         "Error identifying Bill Validator, ", at(leftColumn, 1)},
        {P::BillValidator, "Stack_bill", "Stack Bill", "Stack Bill", bytes({0x35, 0x01}), "Stack Bill",
         "Error stacking bill, ", at(leftColumn, 2)},
        {P::BillValidator, "cmdStacker", "Stacker Capacity Level", "Check the number of bills in the stacker",
         bytes({0x36}), "Stacker capacity level", "Error checking if stacker is full, ", at(leftColumn, 3, true)},
        {P::BillValidator, "cmdResetVal", "Reset", "Reset Bill Validator", bytes({0x30}), "Bill Validator Reset",
         "Error reseting Bill Validator, ", at(rightColumn, 0)},
        {P::BillValidator, "cmdBillReturn", "Return Bill in escrow", "Return bill in escrow position",
         bytes({0x35, 0x00}), "Bill Returned from Escrow", "Error returning bill in escrow, ", at(rightColumn, 2),
         false},
        {P::Cashless, "EnableCashless", "Enable", "Enable Cashless Device", bytes({0x14, 0x01}), "Reader Enabled",
         "Error enabling cashless device, ", at(leftColumn, 0)},
        {P::Cashless, "DisableCashless", "Disable", "Disable Cashless Device", bytes({0x14, 0x00}),
         "Reader Disabled", "Error disabling cashless device, ", at(leftColumn, 1)},
        {P::Cashless, "cmdReadercancel", "Cancel Reader", "Abort payment media activities", bytes({0x14, 0x02}),
         "Cashless device canceled", "Error canceling reader, ", at(leftColumn, 2)},
        {P::Cashless, "cmdRevalReq", "Request Revalue", "Revalue Request", bytes({0x15, 0x00}), "Request Revalue",
         "Error requesting revalue, ", at(leftColumn, 3)},
        {P::Cashless, "cmdResetCashless", "Reset", "Reset Cashless Device", bytes({0x10}), "Cashless device reset",
         "Error reseting cashless device, ", at(rightColumn, 0)},
        {P::Cashless, "cmdRequestID", "Request ID", "Request ID", bytes({0x17, 0x00}), "Request ID",
         "Error requesting Cashless Device's ID, ", at(rightColumn, 1)},
        {P::Cashless, "cmdVendRequest", "Request Vend", "Request Item Vend", bytes({0x13, 0x00}), "Vend requested",
         "Error during vend request, ", at(rightColumn, 2)},
        {P::CoinChanger, "Setup", "Setup", "Setup coin changer", bytes({0x09}), "Return Set-up Information",
         "Error during coin changer setup, ", at(leftColumn, 0)},
        {P::CoinChanger, "ID", "Identify", "Identify Changer", bytes({0x0F, 0x00}), "Identify",
         "Error identifing changer, ", at(leftColumn, 1)},
        {P::CoinChanger, "Payout", "Payout Level2", "Run Payout Level test", bytes({0x0F, 0x02}), "Payout Test",
         "Error running payout test, ", at(leftColumn, 2)},
        {P::CoinChanger, "cmdTubeStatus", "Tube Status", "Obtain Tube Status", bytes({0x0A}), "Tube Status",
         "Error getting tube status, ", at(leftColumn, 3)},
        {P::CoinChanger, "enable_all_coin_types", "Enable All Coin Types", "Signifie coins accepted",
         bytes({0x0C, 0xFF, 0xFF, 0xFF, 0xFF}), "Enable all Coins", "Error In Enabling All Coins, ",
         at(leftColumn, 4, true)},
        {P::CoinChanger, "cmdResetChanger", "Reset", "Reset coin changer", bytes({0x08}), "Coin Changer Reset",
         "Error reseting changer, ", at(rightColumn, 0)},
        {P::CoinChanger, "cmdDispenseNickel", "Dispense Nickel", "Dispense Nickel from changer",
         bytes({0x0F, 0x02, 0x01}), "Dispense Nickel", "Error In Dispensing Nickel, ", at(rightColumn, 1)},
        {P::CoinChanger, "cmdDispenseDime", "Dispense Dime", "Dispense Dime from changer", bytes({0x0D, 0x11}),
         "Dispense Dime", "Error In Dispensing Dime, ", at(rightColumn, 2)},
        {P::CoinChanger, "cmdDispenseQuarter", "Dispense Quarter", "Dispense Quarter from changer",
         bytes({0x0F, 0x02, 0x05}), "Dispense Quarter", "Error In Dispensing Quarter, ", at(rightColumn, 3)},
        {P::CoinChanger, "disable_all_coin_types", "Disable All Coin Types", "Disable all coin types",
         bytes({0x0C, 0x00, 0x00, 0x00, 0x00}), "Disable all Coins", "Error In Disabling All Coins, ",
         at(rightColumn, 4, true)},
    };
    return rows;
}

} // namespace quillet
