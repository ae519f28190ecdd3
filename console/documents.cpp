// The bus documents and the maker's web page, both handed to the desktop's opener. A document that
// cannot be opened leaves an error line, whether the opener refuses it at once or reports it later,
// when it has finished; the web page leaves no trace either way.
#include "frmQuillet.h"

#include <quillet/build_info.h>

#include <QPointer>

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

// The button's error line, selected or not as that button's lines are.
void addErrorLine(frmQuillet &window, const DocumentRow &row, const Error &error)
{
    dropFailure([&] { window.appendActionLog(errorLine(QString::fromLatin1(row.errorPrefix), error)); });
    if (row.selectsErrorLine)
        dropFailure([&] { window.lstActionLog->selectLastRow(); });
}

} // namespace

void frmQuillet::openDocument(forms::CommandButton *button)
{
    for (const DocumentRow &row : documentRows) {
        if (this->*row.button != button)
            continue;
        const QString path = shell::documentPath(m_services.programFolder, QString::fromLatin1(row.fileName));
        // The opener's report comes after the Click, when the window may be gone.
        const QPointer<frmQuillet> window(this);
        auto finished = [window, &row](const std::optional<Error> &failure) {
            if (failure && window)
                addErrorLine(*window, row, *failure);
        };
        guarded([&] { m_services.opener->open(path, finished); },
                [this, &row](const Error &error) { addErrorLine(*this, row, error); });
        return;
    }
}

void frmQuillet::openWebPage()
{
    dropFailure([this] { m_services.opener->open(QString::fromLatin1(build::webSiteAddress), {}); });
}

} // namespace quillet
