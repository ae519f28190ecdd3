// Clearing the lists and counts, and the pairing of the two-column lists.
#include "frmQuillet.h"

#include "count_rows.h"

namespace quillet {

namespace {

// Empties a name list and its count list and builds their rows again, each name with the count "0",
// then selects row 0 of the name list (the pairing selects it in the count list too). No trap: the
// totals Clear buttons let a failure reach the event dispatch.
template <std::size_t N>
void rebuildTotals(forms::ListBox *names, forms::ListBox *counts, const std::array<const char *, N> &rows)
{
    names->removeAll();
    counts->removeAll();
    for (const char *name : rows) {
        names->addItem(QString::fromLatin1(name));
        counts->addItem(QStringLiteral("0"));
    }
    names->setListIndex(0);
}

} // namespace

void frmQuillet::cmdClearAll_Click()
{
    dropFailure([this] { InitializeCount(); });
    dropFailure([this] { total_money_received = 0; });
    dropFailure([this] { lblTotalReceived->setCaption(QStringLiteral("Money Received so far: $0.00")); });
    dropFailure([this] { lblSpecialInstruction->setCaption(QStringLiteral("Special Instructions:")); });
}

void frmQuillet::cmdClearBillTotals_Click()
{
    rebuildTotals(lstBill, lstBillCount, billRows);
}

void frmQuillet::cmdClearCoinTotals_Click()
{
    rebuildTotals(lstCoin, lstCoinCount, coinRows);
}

void frmQuillet::Command3_Click()
{
    List1->removeAll();
}

// The partner selects the same row; the index passes unchanged, "no row" included. The partner's own
// Click then finds this list on that row already, which ends the mirroring.
void frmQuillet::pairWith(forms::ListBox *clicked, forms::ListBox *partner)
{
    dropFailure([&] { partner->setListIndex(clicked->listIndex()); });
}

} // namespace quillet
