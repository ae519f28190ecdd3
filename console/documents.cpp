// The bus documents and the maker's web page, both handed to the desktop's opener. A document that
// cannot be opened leaves an error line; the web page leaves no trace either way.
#include "frmQuillet.h"

#include <quillet/build_info.h>

#include <array>

namespace quillet {

namespace {

struct DocumentRow {
    forms::CommandButton *frmQuillet::*button;
    const char *fileName;
    const char *errorPrefix;
    bool selectsErrorLine;
};

// The prefixes differ ("program's directory" for the bill validator only) and are kept exactly as
// the operator knows them.
const std::array<DocumentRow, 3> documentRows = {{
    {&frmQuillet::cmdBillPDF, "mdb_6.pdf", "Error opening PDF, verify files exsistence in program's directory, ",
     false},
    {&frmQuillet::cmdCashlessPDF, "mdb_7.pdf", "Error opening PDF, verify files exsistence in program directory, ",
     true},
    {&frmQuillet::cmdCoinPDF, "mdb_5.pdf", "Error opening PDF, verify files exsistence in program directory, ", false},
}};

} // namespace

void frmQuillet::openDocument(forms::CommandButton *button)
{
    for (const DocumentRow &row : documentRows) {
        if (this->*row.button != button)
            continue;
        const QString path = shell::documentPath(m_services.programFolder, QString::fromLatin1(row.fileName));
        const Trap trap(QString::fromLatin1(row.errorPrefix), [this, &row](const QString &line) {
            dropFailure([&] { appendActionLog(line); });
            if (row.selectsErrorLine)
                dropFailure([&] { lstActionLog->selectLastRow(); });
        });
        trap([&] { m_services.opener->open(path); });
        return;
    }
}

void frmQuillet::openWebPage()
{
    dropFailure([this] { m_services.opener->open(QString::fromLatin1(build::webSiteAddress)); });
}

} // namespace quillet
