// Clearing the lists and counts, and the pairing of the two-column lists.
#include "frmQuillet.h"

namespace quillet {

void frmQuillet::cmdClearAll_Click()
{
}

void frmQuillet::cmdClearBillTotals_Click()
{
}

void frmQuillet::cmdClearCoinTotals_Click()
{
}

void frmQuillet::Command3_Click()
{
}

// The partner selects the same row; the index passes unchanged, "no row" included. The partner's own
// Click then finds this list on that row already, which ends the mirroring.
void frmQuillet::pairWith(forms::ListBox *clicked, forms::ListBox *partner)
{
    dropFailure([&] { partner->setListIndex(clicked->listIndex()); });
}

} // namespace quillet
