// The decoding of line-error markers in the receive stream, as a pure function: split markers,
// doubled 0xFF, breaks, framing and parity errors with and without the driver's counts. No
// pseudo-terminal can raise a line error, so this is where that logic is covered.
#include "receive_decoder.h"

#include <QRegularExpression>
#include <QTest>

using namespace quillet::serial;
using namespace Qt::StringLiterals;

namespace {

// "-": the driver keeps no counts; otherwise any of b<n> f<n> p<n> (breaks, framing, parity).
std::optional<LineErrorCounts> parseCounts(const QString &text)
{
    if (text == QStringLiteral("-"))
        return std::nullopt;
    LineErrorCounts counts;
    static const QRegularExpression item(QStringLiteral("([bfp])(\\d+)"));
    for (auto it = item.globalMatch(text); it.hasNext();) {
        const auto match = it.next();
        const int n = match.captured(2).toInt();
        const QChar kind = match.captured(1).at(0);
        (kind == u'b' ? counts.breaks : kind == u'f' ? counts.framing : counts.parity) = n;
    }
    return counts;
}

} // namespace

class ReceiveDecoderTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void decodes_data();
    void decodes();
    void everyByteValuePassesThrough();
};

void ReceiveDecoderTest::decodes_data()
{
    QTest::addColumn<QStringList>("chunks"); // hex, one entry per read
    QTest::addColumn<QStringList>("counts"); // one entry per read
    QTest::addColumn<QString>("data");       // hex
    QTest::addColumn<QString>("errors");     // what was raised over all reads

    const auto row = [](const char *name, QStringList chunks, QStringList counts, const char *data, const char *errors) {
        QTest::newRow(name) << chunks << counts << QString::fromLatin1(data) << QString::fromLatin1(errors);
    };
    using L = QStringList;
    row("plain", L{u"41 42 0D"_s}, L{u"-"_s}, "41 42 0D", "");
    row("literal FF", L{u"41 FF FF 42"_s}, L{u"-"_s}, "41 FF 42", "");
    row("literal FF split", L{u"41 FF"_s, u"FF 42"_s}, L{u"-"_s, u"-"_s}, "41 FF 42", "");
    row("break", L{u"41 FF 00 00 42"_s}, L{u"-"_s}, "41 42", "break");
    row("break split", L{u"41 FF 00"_s, u"00 42"_s}, L{u"-"_s, u"-"_s}, "41 42", "break");
    row("framing", L{u"FF 00 43"_s}, L{u"-"_s}, "43", "framing");
    row("marker split in three", L{u"FF"_s, u"00"_s, u"43 44"_s}, L{u"-"_s, u"-"_s, u"-"_s}, "43 44",
        "framing");
    row("counted parity is replaced", L{u"41 FF 00 43"_s}, L{u"p1"_s}, "41 3F", "parity");
    row("counted framing keeps the character", L{u"41 FF 00 43"_s}, L{u"f1"_s}, "41 43", "framing");
    row("counted break", L{u"FF 00 00"_s}, L{u"b1"_s}, "", "break");
    row("counted framing on a zero byte", L{u"FF 00 00"_s}, L{u"f1"_s}, "00", "framing");
    row("count before its split marker", L{u"41 FF"_s, u"00 43"_s}, L{u"p1"_s, u"b0"_s}, "41 3F", "parity");
    row("a lost marker does not misfile a later one", L{u"41"_s, u"42"_s, u"FF 00 43"_s},
        L{u"p1"_s, u"b0"_s, u"b0"_s}, "41 42 43", "framing parity");
    row("two errors in one read", L{u"FF 00 41 FF 00 42"_s}, L{u"f1 p1"_s}, "3F 42", "framing parity");
    row("counts without a marker still raise", L{u"41"_s}, L{u"b1"_s}, "41", "break");
    row("FF before another byte is kept", L{u"FF 41"_s}, L{u"-"_s}, "FF 41", "");
}

void ReceiveDecoderTest::decodes()
{
    QFETCH(QStringList, chunks);
    QFETCH(QStringList, counts);
    QFETCH(QString, data);
    QFETCH(QString, errors);
    QCOMPARE(counts.size(), chunks.size());

    ReceiveDecoder decoder('?');
    QByteArray received;
    bool sawBreak = false, sawFraming = false, sawParity = false;
    for (qsizetype i = 0; i < chunks.size(); ++i) {
        const DecodedReceive out = decoder.feed(QByteArray::fromHex(chunks[i].toLatin1()), parseCounts(counts[i]));
        received += out.data;
        sawBreak |= out.breakReceived;
        sawFraming |= out.framing;
        sawParity |= out.parity;
    }
    QStringList raised;
    if (sawBreak)
        raised << QStringLiteral("break");
    if (sawFraming)
        raised << QStringLiteral("framing");
    if (sawParity)
        raised << QStringLiteral("parity");

    QCOMPARE(QString::fromLatin1(received.toHex(' ').toUpper()), data);
    QCOMPARE(raised.join(u' '), errors);
    QVERIFY(decoder.idle());
}

// The stream the line discipline makes from bytes 0..255 (0xFF doubled), fed one byte per read.
void ReceiveDecoderTest::everyByteValuePassesThrough()
{
    QByteArray sent, stream;
    for (int value = 0; value < 256; ++value) {
        sent.append(char(value));
        stream.append(char(value));
        if (value == 0xFF)
            stream.append(char(value));
    }
    ReceiveDecoder decoder;
    QByteArray received;
    for (const char byte : stream) {
        const DecodedReceive out = decoder.feed(QByteArrayView(&byte, 1), std::nullopt);
        QVERIFY(!out.breakReceived && !out.framing && !out.parity);
        received += out.data;
    }
    QCOMPARE(received, sent);
}

QTEST_GUILESS_MAIN(ReceiveDecoderTest)
#include "tst_receive_decoder.moc"
