// Checks the compiled-in icons and board pictures: each one's format and pixel size as Qt reads
// it, and the 16-colour two-image form of both icon files read from their directory bytes.
#include "resource_paths.h"

#include <QByteArray>
#include <QFile>
#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QImageReader>
#include <QSize>
#include <QtEndian>
#include <QTest>

#include <cstdint>

namespace {

QByteArray readAll(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

quint16 u16(const QByteArray &bytes, qsizetype at)
{
    return qFromLittleEndian<quint16>(bytes.constData() + at);
}

quint32 u32(const QByteArray &bytes, qsizetype at)
{
    return qFromLittleEndian<quint32>(bytes.constData() + at);
}

bool containsColour(const QImage &image, QRgb colour)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) == 255 && (image.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF))
                return true;
    return false;
}

} // namespace

class ResourcesTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void pictures_data();
    void pictures();
    void icons_data();
    void icons();
};

void ResourcesTest::pictures_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QByteArray>("format");
    QTest::addColumn<QSize>("size");

    namespace r = quillet::resources;
    QTest::newRow("Sorvik connectors") << QString::fromLatin1(r::sorvikConnectorPicture)
                                       << QByteArray("jpeg") << QSize(664, 386);
    QTest::newRow("Sorvik LEDs and jumpers") << QString::fromLatin1(r::sorvikLedsJumpersPicture)
                                             << QByteArray("jpeg") << QSize(634, 429);
    QTest::newRow("Tamrel layout") << QString::fromLatin1(r::tamrelLayoutPicture)
                                   << QByteArray("bmp") << QSize(729, 487);
    QTest::newRow("Tamrel connectors") << QString::fromLatin1(r::tamrelConnectorPicture)
                                       << QByteArray("bmp") << QSize(768, 619);
    QTest::newRow("Sorvik photograph") << QString::fromLatin1(r::sorvikPhoto)
                                       << QByteArray("jpeg") << QSize(250, 185);
    QTest::newRow("maker's logo") << QString::fromLatin1(r::pellwardLogo) << QByteArray("gif")
                                  << QSize(85, 101);
}

void ResourcesTest::pictures()
{
    QFETCH(QString, path);
    QFETCH(QByteArray, format);
    QFETCH(QSize, size);

    QImageReader reader(path);
    reader.setDecideFormatFromContent(true);
    QVERIFY2(reader.canRead(), qPrintable(reader.errorString()));
    QCOMPARE(reader.format(), format);
    QCOMPARE(reader.size(), size);
    const QImage image = reader.read();
    QVERIFY2(!image.isNull(), qPrintable(reader.errorString()));
    QCOMPARE(image.size(), size);

    if (format == "bmp") {
        // The screens are laid out for 24-bit bitmaps; the header's bit count says which it is.
        const QByteArray bytes = readAll(path);
        QVERIFY(bytes.size() >= 54);
        QCOMPARE(bytes.left(2), QByteArray("BM"));
        QCOMPARE(u16(bytes, 28), quint16(24));
    }
}

void ResourcesTest::icons_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QRgb>("mustShow");

    // The program's icon is a screen with a green grid; the main window's a gold coin.
    QTest::newRow("program icon") << QString::fromLatin1(quillet::resources::programIcon)
                                  << qRgb(0x00, 0x80, 0x00);
    QTest::newRow("main window icon") << QString::fromLatin1(quillet::resources::mainWindowIcon)
                                      << qRgb(0xFF, 0xFF, 0x00);
}

void ResourcesTest::icons()
{
    QFETCH(QString, path);
    QFETCH(QRgb, mustShow);

    // One ICO file of 1078 bytes: 6-byte header, two 16-byte entries, then 744 + 296 bytes.
    const QByteArray bytes = readAll(path);
    QCOMPARE(bytes.size(), 1078);
    QCOMPARE(u16(bytes, 0), quint16(0));
    QCOMPARE(u16(bytes, 2), quint16(1));
    QCOMPARE(u16(bytes, 4), quint16(2));

    struct Expected {
        int side;
        quint32 bytes;
    };
    // BITMAPINFOHEADER + 16 palette entries + 4-bit XOR rows + 1-bit AND rows, rows padded to 32 bits.
    const Expected expected[] = {{32, 40 + 64 + 32 * 16 + 32 * 4}, {16, 40 + 64 + 16 * 8 + 16 * 4}};
    quint32 nextOffset = 6 + 2 * 16;
    for (int i = 0; i < 2; ++i) {
        const qsizetype entry = 6 + 16 * i;
        QCOMPARE(int(quint8(bytes[entry])), expected[i].side);
        QCOMPARE(int(quint8(bytes[entry + 1])), expected[i].side);
        QCOMPARE(int(quint8(bytes[entry + 2])), 16);   // colours
        QCOMPARE(u16(bytes, entry + 4), quint16(1));   // planes
        QCOMPARE(u16(bytes, entry + 6), quint16(4));   // bits a pixel
        QCOMPARE(u32(bytes, entry + 8), expected[i].bytes);
        QCOMPARE(u32(bytes, entry + 12), nextOffset);

        const qsizetype header = nextOffset;
        QCOMPARE(u32(bytes, header), quint32(40));
        QCOMPARE(qint32(u32(bytes, header + 4)), expected[i].side);
        QCOMPARE(qint32(u32(bytes, header + 8)), 2 * expected[i].side);  // XOR and AND together
        QCOMPARE(u16(bytes, header + 14), quint16(4));
        QCOMPARE(u32(bytes, header + 16), quint32(0));                    // uncompressed
        nextOffset += expected[i].bytes;
    }
    QCOMPARE(nextOffset, quint32(bytes.size()));

    // Qt's ico reader sees the same two images, with the mask as transparency.
    QImageReader reader(path);
    QCOMPARE(reader.format(), QByteArray("ico"));
    QCOMPARE(reader.imageCount(), 2);
    QList<QSize> sizes;
    for (int i = 0; i < 2; ++i) {
        QVERIFY(reader.jumpToImage(i));
        const QImage image = reader.read();
        QVERIFY2(!image.isNull(), qPrintable(reader.errorString()));
        sizes.append(image.size());
        // Both pictures leave their lower left corner to the mask and fill their middle.
        QCOMPARE(qAlpha(image.pixel(0, image.height() - 1)), 0);
        QCOMPARE(qAlpha(image.pixel(image.width() / 2, image.height() * 3 / 8)), 255);
        QVERIFY2(containsColour(image, mustShow), "the icon's signature colour is missing");
    }
    QCOMPARE(sizes, (QList<QSize>{QSize(32, 32), QSize(16, 16)}));

    const QList<QSize> available = QIcon(path).availableSizes();
    QVERIFY(available.contains(QSize(32, 32)));
    QVERIFY(available.contains(QSize(16, 16)));
}

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    ResourcesTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "resources_test.moc"
