// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/formdriver.h"

#include <QApplication>
#include <QLocale>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

// At a scale factor of 2 the window is drawn at twice the pixels: every control, its text,
// the sketches and the marker, each pixel of the normal window becoming a 2×2 block, not
// a blur. The window at scale 1 is grabbed here; the same program grabs it at scale 2 in
// a process of its own, since a scale factor holds for a whole process.

namespace {

const char GrabOption[] = "--grab-at-scale-2";

QImage grabWithSketches(FormDriver &form)
{
    form.run(QStringLiteral("cmdRes"));
    return form.window.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// The smallest rectangle holding the pixels in `area` that are much darker than its corner.
std::optional<QRect> inkBounds(const QImage &image, const QRect &area)
{
    const int background = qGray(image.pixel(area.topLeft()));
    QRect bounds;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (background - qGray(image.pixel(x, y)) > 96)
                bounds |= QRect(x, y, 1, 1);
        }
    }
    if (bounds.isEmpty())
        return std::nullopt;
    return bounds;
}

QRect scaled(const QRect &rect)
{
    return QRect(rect.topLeft() * 2, rect.size() * 2);
}

} // namespace

class TestScaling : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void windowDoubles();
    void sketchPixelsLandAtTwiceTheirPlace_data();
    void sketchPixelsLandAtTwiceTheirPlace();
    void textIsDrawnTwiceAsLarge_data();
    void textIsDrawnTwiceAsLarge();

private:
    FormDriver m_form;
    QImage m_normal;
    QImage m_doubled;
};

void TestScaling::initTestCase()
{
    m_normal = grabWithSketches(m_form);
    QCOMPARE(m_normal.devicePixelRatio(), 1.0);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("scale2.png"));
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_SCALE_FACTOR"), QStringLiteral("2"));
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(GrabOption), file});
    QVERIFY(child.waitForFinished(60000));
    QCOMPARE(child.exitStatus(), QProcess::NormalExit);
    QCOMPARE(child.exitCode(), 0);
    m_doubled = QImage(file).convertToFormat(QImage::Format_RGB32);
    QVERIFY(!m_doubled.isNull());
    if (const QByteArray keep = qgetenv("TAVRIN_SCALING_SHOTS"); !keep.isEmpty()) {
        m_normal.save(QString::fromLocal8Bit(keep) + QStringLiteral("/scale1.png"));
        m_doubled.save(QString::fromLocal8Bit(keep) + QStringLiteral("/scale2.png"));
    }
}

void TestScaling::windowDoubles()
{
    QCOMPARE(m_doubled.size(), m_normal.size() * 2);
}

void TestScaling::sketchPixelsLandAtTwiceTheirPlace_data()
{
    // clang-format off
    QTest::addColumn<QRgb>("colour");
    QTest::addColumn<int>("leastPixels");
    QTest::newRow("trapezoid, blue lines") << qRgb(0, 0, 255) << 200;
    QTest::newRow("triangle, green lines") << qRgb(0, 255, 0) << 200;
    QTest::newRow("parallelogram lines and the marker, red") << qRgb(255, 0, 0) << 5000;
    // clang-format on
}

void TestScaling::sketchPixelsLandAtTwiceTheirPlace()
{
    QFETCH(QRgb, colour);
    QFETCH(int, leastPixels);
    const auto count = [colour](const QImage &image) {
        int pixels = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x)
                pixels += image.pixel(x, y) == colour;
        }
        return pixels;
    };
    // Each pixel of the normal window has its colour in its 2×2 block of the doubled one,
    // give or take one fine pixel where a slanted line is drawn again on the finer grid.
    int pixels = 0;
    int landed = 0;
    for (int y = 0; y < m_normal.height(); ++y) {
        for (int x = 0; x < m_normal.width(); ++x) {
            if (m_normal.pixel(x, y) != colour)
                continue;
            ++pixels;
            bool found = false;
            for (int dy = -1; dy <= 2 && !found; ++dy) {
                for (int dx = -1; dx <= 2 && !found; ++dx) {
                    const QPoint at(2 * x + dx, 2 * y + dy);
                    found = m_doubled.rect().contains(at) && m_doubled.pixel(at) == colour;
                }
            }
            landed += found;
        }
    }
    QVERIFY2(pixels >= leastPixels, qPrintable(QString::number(pixels)));
    QVERIFY2(landed == pixels,
             qPrintable(QStringLiteral("%1 of %2 pixels landed at twice their place").arg(landed).arg(pixels)));
    // Crisp, not smeared or thin: the lines are twice as wide and long, so the doubled
    // window holds about four times as many pixels of the pure colour (a little more on
    // slanted lines).
    const double ratio = double(count(m_doubled)) / pixels;
    QVERIFY2(ratio >= 3.5 && ratio <= 5.5, qPrintable(QStringLiteral("%1 times as many pixels").arg(ratio)));
}

void TestScaling::textIsDrawnTwiceAsLarge_data()
{
    // clang-format off
    QTest::addColumn<QString>("control");
    QTest::newRow("label") << QStringLiteral("Label1");
    QTest::newRow("bold option button") << QStringLiteral("Option8");
    QTest::newRow("command button") << QStringLiteral("cmdRes");
    QTest::newRow("entry box") << QStringLiteral("txtSt1");
    // clang-format on
}

void TestScaling::textIsDrawnTwiceAsLarge()
{
    QFETCH(QString, control);
    const QWidget *widget = m_form.window.findChild<QWidget *>(control);
    QVERIFY(widget);
    // Inside the control's frame, where only its text is dark.
    const QRect area = QRect(widget->mapTo(&m_form.window, QPoint(0, 0)), widget->size()).adjusted(4, 4, -4, -4);
    const std::optional<QRect> normal = inkBounds(m_normal, area);
    const std::optional<QRect> doubled = inkBounds(m_doubled, scaled(area));
    QVERIFY(normal);
    QVERIFY(doubled);
    const auto near = [](int twice, int once) { return std::abs(twice - 2 * once) <= std::max(3, once / 8); };
    QVERIFY2(near(doubled->width(), normal->width()) && near(doubled->height(), normal->height()),
             qPrintable(QStringLiteral("text %1×%2 at scale 1, %3×%4 at scale 2")
                            .arg(normal->width())
                            .arg(normal->height())
                            .arg(doubled->width())
                            .arg(doubled->height())));
    const auto nearPlace = [](int twice, int once) { return std::abs(twice - 2 * once) <= 4; };
    QVERIFY(nearPlace(doubled->left(), normal->left()));
    QVERIFY(nearPlace(doubled->top(), normal->top()));
}

int main(int argc, char *argv[])
{
    QLocale::setDefault(QLocale(QLocale::Russian));
    if (argc == 3 && qstrcmp(argv[1], GrabOption) == 0) {
        QApplication application(argc, argv);
        FormDriver form;
        const QImage image = grabWithSketches(form);
        if (form.window.devicePixelRatio() != 2.0) {
            qWarning("the window is at a device pixel ratio of %g, not 2", form.window.devicePixelRatio());
            return 2;
        }
        return image.save(QString::fromLocal8Bit(argv[2])) ? 0 : 1;
    }
    qputenv("QT_SCALE_FACTOR", "1");
    QApplication application(argc, argv);
    QTEST_SET_MAIN_SOURCE_PATH
    TestScaling test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_scaling.moc"
