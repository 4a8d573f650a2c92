// SPDX-License-Identifier: GPL-3.0-or-later
// A drawing that LibreOffice turns into WMF and EMF must look like the same drawing that it
// turns into PNG. Runs only where LibreOffice is installed; it is not needed to build. Where it
// is missing the test ends with the code that CTest reports as a skip.
#include "pictures/metafile/metafile.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <cstdlib>

namespace {

// Shapes in flat colours, and Cyrillic text. The painted area spans (17, 17)–(370, 280):
// the rectangle's border reaches 3 past it, the ellipse ends at 370, the triangle at 280.
const char Drawing[] =
    "<svg xmlns='http://www.w3.org/2000/svg' width='400' height='300' viewBox='0 0 400 300'>\n"
    "  <rect x='20' y='20' width='160' height='120' fill='#ff0000' stroke='#0000ff' stroke-width='6'/>\n"
    "  <ellipse cx='290' cy='80' rx='80' ry='55' fill='#00c000'/>\n"
    "  <polygon points='40,280 200,280 120,170' fill='#ffcc00'/>\n"
    "  <text x='230' y='230' font-family='DejaVu Sans' font-size='36' fill='#000080'>Жук</text>\n"
    "</svg>\n";
const QRectF Painted(QPointF(17, 17), QPointF(370, 280));

bool painted(QRgb c)
{
    return qAlpha(c) > 128 && !(qRed(c) > 235 && qGreen(c) > 235 && qBlue(c) > 235);
}

QRect paintedBox(const QImage &image)
{
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (painted(image.pixel(x, y)))
                box |= QRect(x, y, 1, 1);
    return box;
}

bool near(QRgb a, QRgb b)
{
    return qAlpha(a) == 255 && std::abs(qRed(a) - qRed(b)) <= 40 && std::abs(qGreen(a) - qGreen(b)) <= 40
           && std::abs(qBlue(a) - qBlue(b)) <= 40;
}

// The colour at a point, or within a pixel of it: the two renderings place edges a pixel apart.
bool nearAround(const QImage &image, QPoint at, QRgb colour)
{
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if (image.rect().contains(at + QPoint(dx, dy)) && near(image.pixel(at + QPoint(dx, dy)), colour))
                return true;
    return false;
}

} // namespace

class TestLibreOfficeRoundTrip : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void looksLikeThePng_data();
    void looksLikeThePng();

private:
    QString convert(const QString &format);

    QTemporaryDir m_dir;
    QString m_soffice;
    QImage m_png;
};

QString TestLibreOfficeRoundTrip::convert(const QString &format)
{
    QProcess soffice;
    soffice.setWorkingDirectory(m_dir.path());
    // A profile of its own, so that neither a running LibreOffice nor the user's is touched.
    const QString profile = QUrl::fromLocalFile(m_dir.filePath(QStringLiteral("profile"))).toString();
    soffice.start(m_soffice, {QStringLiteral("-env:UserInstallation=") + profile, QStringLiteral("--headless"),
                              QStringLiteral("--convert-to"), format, QStringLiteral("--outdir"), m_dir.path(),
                              m_dir.filePath(QStringLiteral("drawing.svg"))});
    if (!soffice.waitForFinished(180000)) {
        soffice.kill();
        soffice.waitForFinished();
    }
    return m_dir.filePath(QStringLiteral("drawing.") + format);
}

void TestLibreOfficeRoundTrip::initTestCase()
{
    m_soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    QVERIFY(!m_soffice.isEmpty());
    QVERIFY(m_dir.isValid());
    QFile svg(m_dir.filePath(QStringLiteral("drawing.svg")));
    QVERIFY(svg.open(QIODevice::WriteOnly));
    svg.write(Drawing);
    svg.close();
    m_png = QImage(convert(QStringLiteral("png")));
    QVERIFY2(!m_png.isNull(), "LibreOffice wrote no PNG");
}

void TestLibreOfficeRoundTrip::looksLikeThePng_data()
{
    // clang-format off
    QTest::addColumn<QString>("format");
    QTest::addColumn<int>("expected");
    QTest::newRow("wmf") << QStringLiteral("wmf") << int(metafile::Format::Wmf);
    QTest::newRow("emf") << QStringLiteral("emf") << int(metafile::Format::Emf);
    // clang-format on
}

void TestLibreOfficeRoundTrip::looksLikeThePng()
{
    QFETCH(QString, format);
    QFETCH(int, expected);
    QFile file(convert(format));
    QVERIFY2(file.open(QIODevice::ReadOnly), "LibreOffice wrote no metafile");
    const QByteArray bytes = file.readAll();
    QCOMPARE(int(metafile::detect(bytes)), expected);
    const metafile::Picture picture = metafile::render(bytes);
    QVERIFY2(!picture.image.isNull(), qPrintable(picture.error));

    // LibreOffice cuts a metafile to the drawing, with a margin, and the PNG to the page:
    // the painted areas are the same size, and the points below are found relative to them.
    const QRect fromPng = paintedBox(m_png);
    const QRect fromMetafile = paintedBox(picture.image);
    QVERIFY(std::abs(fromPng.width() - fromMetafile.width()) <= 4);
    QVERIFY(std::abs(fromPng.height() - fromMetafile.height()) <= 4);
    QVERIFY(picture.image.width() >= fromMetafile.width() && picture.image.width() < fromMetafile.width() + 40);

    auto place = [](const QRect &box, QPointF svg) {
        return QPoint(box.left() + int((svg.x() - Painted.left()) * box.width() / Painted.width()),
                      box.top() + int((svg.y() - Painted.top()) * box.height() / Painted.height()));
    };
    struct Point {
        QPointF svg;
        QRgb colour;
    };
    const Point points[] = {
        {{100, 80}, qRgb(255, 0, 0)}, {{20, 80}, qRgb(0, 0, 255)},  {{100, 140}, qRgb(0, 0, 255)},
        {{290, 80}, qRgb(0, 192, 0)}, {{350, 80}, qRgb(0, 192, 0)}, {{120, 250}, qRgb(255, 204, 0)},
    };
    for (const Point &p : points) {
        QVERIFY2(nearAround(m_png, place(fromPng, p.svg), p.colour),
                 qPrintable(QStringLiteral("PNG at %1,%2").arg(p.svg.x()).arg(p.svg.y())));
        const QPoint at = place(fromMetafile, p.svg);
        QVERIFY2(nearAround(picture.image, at, p.colour),
                 qPrintable(QStringLiteral("%1 at %2,%3 is #%4")
                                .arg(format)
                                .arg(p.svg.x())
                                .arg(p.svg.y())
                                .arg(picture.image.pixel(at), 8, 16, QLatin1Char('0'))));
    }
    // Between the shapes the PNG shows its white page and the metafile shows through.
    for (const QPointF empty : {QPointF(200, 160), QPointF(30, 200), QPointF(365, 30)}) {
        QVERIFY(!painted(m_png.pixel(place(fromPng, empty))));
        QCOMPARE(qAlpha(picture.image.pixel(place(fromMetafile, empty))), 0);
    }
    // The word is there in navy, in the same box.
    const QRect word(place(fromMetafile, {230, 200}), place(fromMetafile, {330, 235}));
    int navy = 0;
    for (int y = word.top(); y <= word.bottom(); ++y)
        for (int x = word.left(); x <= word.right(); ++x)
            navy += near(picture.image.pixel(x, y), qRgb(0, 0, 128));
    QVERIFY2(navy > 100, qPrintable(QString::number(navy)));
}

int main(int argc, char *argv[])
{
    // The skip code that tests/CMakeLists.txt gives CTest.
    constexpr int Skipped = 77;
    if (QStandardPaths::findExecutable(QStringLiteral("soffice")).isEmpty()) {
        std::puts("SKIP: LibreOffice is not installed here");
        return Skipped;
    }
    QApplication application(argc, argv);
    TestLibreOfficeRoundTrip test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_libreofficeroundtrip.moc"
