// The bus documents and the maker's web page.
#include "frmQuillet.h"

namespace quillet {

void frmQuillet::openDocument(forms::CommandButton *button)
{
    Q_UNUSED(button);
}

void frmQuillet::openWebPage()
{
}

} // namespace quillet
