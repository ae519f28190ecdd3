// The receive loop: one pass per chunk of received text, then the common tail (total, debug rows,
// log.txt). Credit rows count money, status rows set the status caption; "CC" reads the port again.
#include "receive_loop.h"

#include "frmQuillet.h"
#include "money.h"
#include "reply_table.h"
#include "traffic_log.h"

#include <limits>

namespace quillet {

namespace {

constexpr int replyCodeLength = 8;

class SerialSource : public ReceiveSource {
public:
    explicit SerialSource(serial::SerialControl &control) : m_control(control) {}
    std::int16_t inBufferCount() override { return m_control.inBufferCount(); }
    QByteArray input() override { return m_control.input(); }
    std::int16_t inputLen() override { return m_control.inputLen(); }

private:
    serial::SerialControl &m_control;
};

// A count row's text as a 16-bit signed number.
std::int16_t countOf(const QString &text)
{
    bool ok = false;
    const int value = text.toInt(&ok);
    if (!ok)
        throw Error(13, QStringLiteral("Type mismatch"));
    if (value < std::numeric_limits<std::int16_t>::min() || value > std::numeric_limits<std::int16_t>::max())
        throw Error(errors::overflow, QStringLiteral("Overflow"));
    return static_cast<std::int16_t>(value);
}

class Pass {
public:
    Pass(frmQuillet &window, ReceiveSource &source, const Trap &trap, QString replyText)
        : m_window(window), m_source(source), m_trap(trap), m_replyText(std::move(replyText))
    {
    }

    void run()
    {
        QString replyCode;
        m_trap([&] { replyCode = trimSpaces(m_replyText.left(replyCodeLength)); });
        m_trap([&] { m_window.List1->addItem(m_replyText); });
        // Before the lookup: the line this chunk adds is selected by the next pass.
        m_trap([&] { m_window.lstActionLog->selectLastRow(); });

        if (const ReplyRow *row = findReply(replyCode)) {
            switch (row->kind) {
            case ReplyRow::Kind::Credit:
                credit(*row);
                break;
            case ReplyRow::Kind::Status:
                status(*row);
                break;
            case ReplyRow::Kind::FurtherRead:
                furtherRead();
                break;
            }
        }
        tail();
    }

private:
    void credit(const ReplyRow &row)
    {
        const bool coin = row.totals == ReplyRow::Totals::Coin;
        forms::ListBox *names = coin ? m_window.lstCoin : m_window.lstBill;
        forms::ListBox *counts = coin ? m_window.lstCoinCount : m_window.lstBillCount;

        m_trap([&] { names->setList(row.row, QString::fromLatin1(row.nameText)); });
        std::int16_t count = 0;
        m_trap([&] { count = countOf(counts->list(row.row)); });
        m_trap([&] {
            if (count == std::numeric_limits<std::int16_t>::max())
                throw Error(errors::overflow, QStringLiteral("Overflow"));
            ++count;
        });
        m_trap([&] { counts->setList(row.row, QString::number(count)); });
        m_trap([&] {
            std::int64_t sum = 0;
            if (__builtin_add_overflow(m_window.total_money_received, row.cents, &sum))
                throw Error(errors::overflow, QStringLiteral("Overflow"));
            m_window.total_money_received = sum;
        });
        m_trap([&] { m_window.appendActionLog(QString::fromLatin1(row.logLine)); });
    }

    void status(const ReplyRow &row)
    {
        m_trap([&] { m_window.lblSpecialInstruction->setCaption(QString::fromLatin1(row.caption)); });
        m_trap([&] { m_window.appendActionLog(QString::fromLatin1(row.logLine)); });
    }

    // The caption is the first characters of a new read, trimmed of spaces; the log line is the
    // caption read back. The whole read also goes to List1 and log.txt as a record of its own, so no
    // received character is lost from the record; an empty read adds no record.
    void furtherRead()
    {
        m_trap([&] {
            m_further = QString::fromLatin1(m_source.input());
            m_window.lblSpecialInstruction->setCaption(trimSpaces(m_further.left(furtherReadCaptionLength)));
        });
        if (!m_further.isEmpty())
            m_trap([&] { m_window.List1->addItem(m_further); });
        m_trap([&] { m_window.appendActionLog(m_window.lblSpecialInstruction->caption()); });
    }

    void tail()
    {
        const QLocale &locale = m_window.services().locale;
        m_trap([&] {
            m_window.lblTotalReceived->setCaption(QStringLiteral("Total Money Received so far: ") +
                                                  plainAmount(m_window.total_money_received, locale));
        });
        m_trap([&] { m_window.lstDebuggingValue->setList(0, QString::number(m_source.inBufferCount())); });
        m_trap([&] { m_window.lstDebuggingValue->setList(1, QString::number(m_source.inputLen())); });
        m_trap([&] { m_window.lstDebuggingValue->setList(2, m_replyText); });

        TrafficLog log(m_window.services().programFolder, m_window.services().logFileCalls);
        m_trap([&] { log.open(); });
        m_trap([&] {
            const QDateTime when = m_window.services().now();
            QByteArray lines = TrafficLog::line(when, m_replyText);
            if (!m_further.isEmpty())
                lines += TrafficLog::line(when, m_further);
            log.write(lines);
        });
        m_trap([&] { log.close(); });
    }

    frmQuillet &m_window;
    ReceiveSource &m_source;
    const Trap &m_trap;
    const QString m_replyText;
    QString m_further;
};

} // namespace

void runReceiveLoop(frmQuillet &window, ReceiveSource &source, const Trap &trap)
{
    for (;;) {
        // A failing count ends the loop: without it there is no telling whether anything waits.
        std::int16_t waiting = 0;
        if (!trap([&] { waiting = source.inBufferCount(); }) || waiting <= 0)
            return;
        // A failing or empty read ends the loop too: the pass would have no text of its own, and
        // decoding the previous chunk again would count it twice. What waits comes with the next
        // receive event.
        QByteArray chunk;
        if (!trap([&] { chunk = source.input(); }) || chunk.isEmpty())
            return;
        Pass(window, source, trap, QString::fromLatin1(chunk)).run();
    }
}

void frmQuillet::receiveLoop(const Trap &trap)
{
    SerialSource source(comInterface);
    runReceiveLoop(*this, source, trap);
}

} // namespace quillet
