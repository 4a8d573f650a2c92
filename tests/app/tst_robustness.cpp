// SPDX-License-Identifier: GPL-3.0-or-later
// Hostile input, one row each: whatever the pupil pastes, picks or does to the files around
// the program, it keeps running, says what went wrong, and loses nothing it held.
#include "app/formlayout.h"
#include "pictures/pictureloader.h"
#include "tests/support/formdriver.h"
#include "tests/support/picturefixtures.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLocale>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

#include <functional>

#include <sys/stat.h>
#include <unistd.h>

using Scenario = std::function<void()>;
Q_DECLARE_METATYPE(Scenario)

namespace {

constexpr uid_t Nobody = 65534;
const QString CaptionPrompt = QStringLiteral("название формы");
// A point of the client area where no control lies.
const QPoint FreeArea(40, 500);
// No picture the user picks may keep the window busy longer than this.
constexpr qint64 PictureMilliseconds = 5000;

// A gray baseline JPEG of any size, written without ever holding its pixels: one component,
// every block with a DC difference of 0 and an immediate end of block, each coded by a
// one-bit Huffman code, so the whole picture is two bits per 8 × 8 block.
QByteArray flatJpeg(int width, int height)
{
    QByteArray bytes;
    const auto u8 = [&bytes](int v) { bytes.append(char(v & 0xFF)); };
    const auto u16 = [&u8](int v) {
        u8(v >> 8);
        u8(v);
    };
    u16(0xFFD8);
    u16(0xFFDB);
    u16(67);
    u8(0x00);
    for (int i = 0; i < 64; ++i)
        u8(1);
    u16(0xFFC0);
    u16(11);
    u8(8);
    u16(height);
    u16(width);
    u8(1);
    u8(1);
    u8(0x11);
    u8(0);
    for (int table : {0x00, 0x10}) {
        u16(0xFFC4);
        u16(20);
        u8(table);
        u8(1);
        for (int i = 1; i < 16; ++i)
            u8(0);
        u8(0x00);
    }
    u16(0xFFDA);
    u16(8);
    u8(1);
    u8(1);
    u8(0x00);
    u8(0);
    u8(63);
    u8(0);
    const qint64 blocks = qint64((width + 7) / 8) * ((height + 7) / 8);
    bytes.append(QByteArray(qsizetype((blocks * 2 + 7) / 8), '\0'));
    if (blocks % 4)
        bytes.back() = char(0xFF >> (2 * (blocks % 4)));
    u16(0xFFD9);
    return bytes;
}

// A progressive JPEG that announces 26128 × 27237 pixels in a few bytes. A progressive file
// is decoded whole into memory, whatever part of it shows: 2 GB here, which the loader refuses.
const QByteArray HugeProgressiveJpeg = QByteArray::fromBase64(
    "/9j/4AAAAAAAAAAAAAAAAP//////////////wgARCGplZhADASIAAhEBAxEB/8QAFQABAQAAAAAAAAAAAAAAAAAAAgNqcGUVAQEBAAAAAAAAAA"
    "AAAAAAAAAAAf/aAAwDAQACEAMQAAABKNI//8QAFBABAAAAAAAAAAAAAAAAAAAA4AXaAAg=");

// A bitmap that ends long before its rows do, with a header of 16 bytes: OS/2's short
// header, which leaves it no bit count, so it is refused as damaged; found when it passed
// for a 1-bit bitmap whose missing rows showed whatever the memory held.
const QByteArray ShortBitmap =
    QByteArray::fromBase64("Qk1uAAAAPgAAACgAAAAQAAAALAAANgEAAQAAAAAAMAAAAMQOKAAAAADEDgAAAgAAAAIAAAD/");

// A small EMF whose sixteen rectangles, under a rotation, run a million pixels past its
// 64 × 64 picture with a smoothed pen. Stroked whole, each would take the rasteriser over
// half a second, though next to nothing of them shows.
const QByteArray FarReachingEmf = QByteArray::fromBase64(
    "AQAAAGwAAAAAAAAAAAAAAF8AAABfAAAAAAAAAAAAAACdBgAAnQYAACBFTUYAADoAqAIAABkAAAAIAAAAAAAAAAAAAAAAAAAAwAMA"
    "AMADAAD+AAAA/gAAAAAAAAAAAAAAAAAAADDgAwAw4AMAJgAAABwAAAABAAAAAAAAAAIAAAAAAAAAAAD/ACUAAAAMAAAAAQAAACcA"
    "AAAYAAAAAgAAAAAAAAD/AAAAAAAAACUAAAAMAAAAAgAAACMAAAAgAAAAMzMzPzMzMz8zMjO/MzMzPwAAAEIAAAAAKwAAABgAAAAA"
    "AHMAAAAAAB4AAIAeAAAAKwAAABgAAAAAAHMAAAAAAB4AAIAeAAAAKwAAABgAAAAAAHMAAAAAAB4AAIAeAAAAKwAAABgAAAAAAHMA"
    "AAAAAB4AAIAeAAAAKwAAABgAAAAAAHMAAAAAAB4AAIAeAAAAKwAAABgAAAAAAHMAAAAAAB4AAIAeAAAAKwAAABgAAAAAAHMAAAAA"
    "AB4AAIAeAAAAKwAAABgAAAAAAHMAAAAAAB4AAIAeAAAAKwAAABgAAAAAAHMAAAAAAB4AAIAeAAAAKwAAABgAAAAAAHMAAAAAAB4A"
    "AIAeAAAAKwAAABgAAAAAAHMAAAAAAB4AAIAeAAAAKwAAABgAAAAAAHMAAAAAAB4AAIAeAAAAKwAAABgAAAAAAHMAAAAAAB4AAIAe"
    "AAAAKwAAABgAAAAAAHMAAAAAAB4AAIAeAAAAKwAAABgAAAAAAHMAAAAAAB4AAIAeAAAAKwAAABgAAAAAAHMAAAAAAB4AAIAeAAAA"
    "JAAAACQAAAAAAIA/AAAAAAAAAAAAAIA/AACgQAAAoEADAAAAKgAAABgAAAAAAAAAAAAAABQAAAAUAAAADgAAABQAAAAAAAAAAAAA"
    "ABQAAAA=");

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// Gives a path to the user nobody, for a root run, where permissions would not hold.
bool handOver(const QString &path, bool asNobody)
{
    return !asNobody || ::chown(QFile::encodeName(path).constData(), Nobody, Nobody) == 0;
}

} // namespace

class TestRobustness : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void hostileInput_data();
    void hostileInput();

private:
    void hugeCaption();
    void hugeMeasureAnswer();
    void readOnlySettingsFolderAtClose();
    void pictureDeletedThenChosenAgainByCancelling();
    void pictureFile(const QByteArray &content, const QString &expectedWarning);

    void clickFreeArea(FormDriver &form);
    void expectUsable(FormDriver &form);
    QString file(const QString &name) const { return m_dir.filePath(name); }

    QTemporaryDir m_dir;
};

void TestRobustness::initTestCase()
{
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    QVERIFY(m_dir.isValid());
}

void TestRobustness::hostileInput_data()
{
    // clang-format off
    QTest::addColumn<Scenario>("scenario");
    QTest::newRow("a 1 MB caption pasted into the caption prompt") << Scenario([this] { hugeCaption(); });
    QTest::newRow("a 100 000-character answer to a measure prompt") << Scenario([this] { hugeMeasureAnswer(); });
    QTest::newRow("a read-only settings folder at close") << Scenario([this] { readOnlySettingsFolderAtClose(); });
    QTest::newRow("a picture deleted after it was chosen, chosen again by cancelling")
        << Scenario([this] { pictureDeletedThenChosenAgainByCancelling(); });
    QTest::newRow("a 0-byte picture file") << Scenario([this] { pictureFile(QByteArray(""), QStringLiteral("файл пуст")); });
    // Either it shows, cut to the screen, or it is refused as too large: never all of it in memory.
    QTest::newRow("a 20000 × 20000 JPEG")
        << Scenario([this] { pictureFile(flatJpeg(20000, 20000), QStringLiteral("слишком велик")); });
    QTest::newRow("fuzz find: a progressive JPEG announcing 26128 × 27237 pixels")
        << Scenario([this] { pictureFile(HugeProgressiveJpeg, QStringLiteral("слишком велик")); });
    QTest::newRow("fuzz find: a bitmap that ends before its rows do, its 16-byte header without a bit count")
        << Scenario([this] { pictureFile(ShortBitmap, QStringLiteral("рисунок BMP повреждён: неверное число бит на точку")); });
    QTest::newRow("a bitmap of 64 × 64 pixels that ends after 20 rows")
        << Scenario([this] { pictureFile(picturefixtures::bitmapHeader(64, 64) + QByteArray(20 * 64 * 3, '\x40'), QStringLiteral("показан не полностью")); });
    QTest::newRow("fuzz find: an EMF of lines a million pixels long") << Scenario([this] { pictureFile(FarReachingEmf, QString()); });
    // clang-format on
}

void TestRobustness::hostileInput()
{
    QFETCH(Scenario, scenario);
    scenario();
}

// A press and release on the free area, as the window system delivers it.
void TestRobustness::clickFreeArea(FormDriver &form)
{
    const QPoint inWindow = form.window.canvas()->mapTo(&form.window, FreeArea);
    QTest::mouseClick(form.window.windowHandle(), Qt::LeftButton, Qt::NoModifier, inWindow);
}

// The window still computes from its boxes, and asked nothing it should not have.
void TestRobustness::expectUsable(FormDriver &form)
{
    QVERIFY(form.window.isVisible());
    form.setBoxes({QStringLiteral("2"), QStringLiteral("3")});
    QVERIFY(form.run(QStringLiteral("Option1")));
    QCOMPARE(form.panel().result->text(), QStringLiteral("6"));
    QCOMPARE(form.dialogs.problems(), QString());
}

void TestRobustness::hugeCaption()
{
    FormDriver form;
    QString caption;
    caption.reserve(1 << 20);
    while (caption.size() < (1 << 20))
        caption += QStringLiteral("Квадраты и круги ");
    caption.truncate(1 << 20);
    form.dialogs.expectPrompt(CaptionPrompt, caption).expectOpenFile(QString());
    clickFreeArea(form);
    QCOMPARE(form.window.windowTitle(), caption);
    QCOMPARE(form.dialogs.warnings(), QStringList());
    expectUsable(form);
}

// The whole text is read, however long: a 2 with 99 998 zeros after the decimal comma is 2.
void TestRobustness::hugeMeasureAnswer()
{
    FormDriver form;
    const QString answer = QStringLiteral("2,") + QString(99'998, u'0');
    QCOMPARE(answer.size(), 100'000);
    form.dialogs.expectPrompt(QStringLiteral("введите сторону  прямоугольника "), answer)
        .expectPrompt(QStringLiteral("введите вторую сторону прямоугольника "), QStringLiteral("3"));
    QVERIFY(form.run(QStringLiteral("PR1")));
    QCOMPARE(form.panel().sideA->text(), QStringLiteral("2"));
    QCOMPARE(form.panel().result->text(), QStringLiteral("6"));
    QCOMPARE(form.dialogs.warnings(), QStringList());
    expectUsable(form);
}

// The dialog keeps the name of the last choice, so a cancel loads it again: it is gone now,
// which the user is told, and the picture already shown stays.
void TestRobustness::pictureDeletedThenChosenAgainByCancelling()
{
    FormDriver form;
    const QString path = file(QStringLiteral("deleted.png"));
    QVERIFY(picturefixtures::save(picturefixtures::quadrants(40, 30), path, "PNG"));
    form.dialogs.expectPrompt(CaptionPrompt, QStringLiteral("один")).expectOpenFile(path);
    clickFreeArea(form);
    QCOMPARE(form.window.canvas()->picture().size(), QSize(40, 30));

    QVERIFY(QFile::remove(path));
    form.dialogs.expectPrompt(CaptionPrompt, QStringLiteral("два")).expectOpenFile(QString());
    clickFreeArea(form);
    QCOMPARE(form.dialogs.warnings().size(), 1);
    const QString warning = form.dialogs.warnings().front();
    QVERIFY2(warning.contains(QDir::toNativeSeparators(path)) && warning.contains(QStringLiteral("такого файла нет")),
             qPrintable(warning));
    QCOMPARE(form.window.canvas()->picture().size(), QSize(40, 30));
    QCOMPARE(form.window.windowTitle(), QStringLiteral("два"));
    expectUsable(form);
}

// A picture file the user picks: it shows within the memory bound, cut to what can show, or
// the user is told why not (with no reason given, it must show), or why it shows only in
// part; either way soon, and the window goes on working.
void TestRobustness::pictureFile(const QByteArray &content, const QString &expectedWarning)
{
    FormDriver form;
    const QString path = file(QStringLiteral("picked"));
    QVERIFY(picturefixtures::writeFile(path, content));
    form.dialogs.expectPrompt(CaptionPrompt, QStringLiteral("рисунок")).expectOpenFile(path);
    QElapsedTimer timer;
    timer.start();
    clickFreeArea(form);
    QVERIFY2(timer.elapsed() < PictureMilliseconds,
             qPrintable(QString::number(timer.elapsed()) + QStringLiteral(" ms")));

    const QImage picture = form.window.canvas()->picture();
    if (expectedWarning.isEmpty())
        QCOMPARE(form.dialogs.warnings(), QStringList());
    if (form.dialogs.warnings().isEmpty()) {
        QVERIFY(!picture.isNull());
        QVERIFY(picture.sizeInBytes() <= qsizetype(PictureLoader::AllocationLimitMegabytes) * 1024 * 1024);
        const QSize screen = form.window.screen()->availableVirtualSize();
        QVERIFY2(picture.width() <= screen.width() && picture.height() <= screen.height(),
                 qPrintable(QStringLiteral("%1 × %2").arg(picture.width()).arg(picture.height())));
    } else {
        QCOMPARE(form.dialogs.warnings().size(), 1);
        const QString warning = form.dialogs.warnings().front();
        QVERIFY2(warning.contains(expectedWarning), qPrintable(warning));
        QCOMPARE(picture.isNull(), !warning.contains(QStringLiteral("показан не полностью")));
    }
    QCOMPARE(form.window.windowTitle(), QStringLiteral("рисунок"));

    // Picked again by cancelling the dialog, after the memory it was read into has held
    // other bytes: the same picture, or the same warning, and nothing left over from before.
    const qsizetype warned = form.dialogs.warnings().size();
    QByteArray(picture.sizeInBytes() + 4096, 'Z').detach();
    form.dialogs.expectPrompt(CaptionPrompt, QStringLiteral("снова")).expectOpenFile(QString());
    clickFreeArea(form);
    QCOMPARE(form.window.canvas()->picture(), picture);
    QCOMPARE(form.dialogs.warnings().size(), 2 * warned);
    if (warned)
        QCOMPARE(form.dialogs.warnings().back(), form.dialogs.warnings().front());
    expectUsable(form);
}

// The real program, closed by its frame's close button on a display of its own, cannot write
// its settings: it still ends with exit code 0, and the file that was there stays as it was.
void TestRobustness::readOnlySettingsFolderAtClose()
{
    // Root writes into any folder, so a root run starts the program as nobody.
    const bool asNobody = ::getuid() == 0;
    QTemporaryDir temporary;
    QVERIFY(temporary.isValid());
    const QDir root(temporary.path());
    QVERIFY(QFile::setPermissions(root.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup
                                                   | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther));
    // The program and the sanitizer's suppressions are copied where nobody can read them.
    const QString program = root.filePath(QStringLiteral("tavrin"));
    QVERIFY(QFile::copy(QStringLiteral(TAVRIN_PROGRAM), program));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    QString leakOptions = environment.value(QStringLiteral("LSAN_OPTIONS"));
    const qsizetype at = leakOptions.indexOf(QLatin1String("suppressions="));
    if (at >= 0) {
        const qsizetype start = at + qsizetype(qstrlen("suppressions="));
        const qsizetype end = leakOptions.indexOf(QLatin1Char(':'), start);
        const QString original = leakOptions.mid(start, end < 0 ? -1 : end - start);
        const QString copy = root.filePath(QStringLiteral("lsan.supp"));
        QVERIFY(QFile::copy(original, copy));
        leakOptions.replace(start, original.size(), copy);
        environment.insert(QStringLiteral("LSAN_OPTIONS"), leakOptions);
    }

    const QString config = root.filePath(QStringLiteral("config"));
    const QString folder = config + QStringLiteral("/Tavrin");
    const QString file = folder + QStringLiteral("/Tavrin.conf");
    const QByteArray before = "[Settings]\nMainLeft=1\nMainTop=2\nMainWidth=3\nMainHeight=4\n";
    QVERIFY(QDir().mkpath(folder));
    QVERIFY(picturefixtures::writeFile(file, before));
    // The file itself may be written; only its folder may not, so no temporary can be made there.
    QVERIFY(handOver(folder, asNobody) && handOver(file, asNobody));
    QVERIFY(::chmod(QFile::encodeName(folder).constData(), 0555) == 0);

    environment.insert(QStringLiteral("HOME"), root.path());
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), config);
    QProcess closer;
    closer.setProcessEnvironment(environment);
    closer.setProcessChannelMode(QProcess::ForwardedChannels);
    QStringList arguments = {QStringLiteral(TAVRIN_CLOSE_FROM_OUTSIDE), program, formlayout::Caption.toString()};
    if (asNobody)
        arguments.append(QStringLiteral("--as-nobody"));
    closer.start(QStringLiteral("/usr/bin/python3"), arguments);
    QVERIFY2(closer.waitForFinished(90'000), "the program did not end");
    ::chmod(QFile::encodeName(folder).constData(), 0755);

    QCOMPARE(closer.exitStatus(), QProcess::NormalExit);
    QVERIFY2(closer.exitCode() != 124, "the window never showed, or the close did not end the program");
    QVERIFY2(closer.exitCode() != 125, "no X display could be started (closefromoutside.py says why above)");
    QCOMPARE(closer.exitCode(), 0);
    QCOMPARE(readAll(file), before);
    QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             QStringList{QStringLiteral("Tavrin.conf")});
}

QTEST_MAIN(TestRobustness)
#include "tst_robustness.moc"
