// SPDX-License-Identifier: GPL-3.0-or-later
// The frame the close handler saves is the one the window manager publishes when the
// window closes, not the one Qt last read: this runs on a real X server, with no window
// manager, and the test publishes the frame's margins itself, as a window manager would
// after a maximise, with nothing else to tell Qt of them. It runs at scale factors 1, 1.25
// and 2: the window manager's margins are in the X server's pixels, the saved frame in the
// window's own.
#include "app/mainwindow.h"
#include "platform/dialogs.h"
#include "tests/support/recordingsettingsstore.h"

#include <QGuiApplication>
#include <QTest>

#include <xcb/xcb.h>

#include <cmath>
#include <cstdlib>

class TestFrameOnScreen : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void closeSavesThePublishedFrame();
};

namespace {

void publishFrameExtents(xcb_window_t window, const quint32 (&leftRightTopBottom)[4])
{
    const auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    QVERIFY(x11);
    xcb_connection_t *connection = x11->connection();
    static constexpr char Name[] = "_NET_FRAME_EXTENTS";
    xcb_intern_atom_reply_t *atom =
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, sizeof Name - 1, Name), nullptr);
    QVERIFY(atom);
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, atom->atom, XCB_ATOM_CARDINAL, 32, 4,
                        leftRightTopBottom);
    std::free(atom);
    xcb_flush(connection);
    std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
}

} // namespace

void TestFrameOnScreen::closeSavesThePublishedFrame()
{
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
    QtDialogs dialogs;
    RecordingSettingsStore settings;
    MainWindow form(dialogs, settings);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    const QRect client = form.geometry();
    // Qt has read the frame already: none, with no window manager.
    QCOMPARE(form.frameGeometry(), client);

    // Margins of 3, 4, 20 and 6 of the window's pixels, in the X server's.
    const qreal ratio = form.devicePixelRatioF();
    const auto native = [ratio](int pixels) { return quint32(std::lround(pixels * ratio)); };
    publishFrameExtents(xcb_window_t(form.winId()), {native(3), native(4), native(20), native(6)});
    QVERIFY(form.close());
    QStringList saved;
    for (const RecordingSettingsStore::Write &write : settings.writes())
        saved << write.value;
    const auto twips = [](int pixels) { return pixels * 15; };
    const int expected[] = {twips(client.x() - 3), twips(client.y() - 20), twips(client.width() + 7),
                            twips(client.height() + 26)};
    QCOMPARE(saved.size(), 4);
    // Where the window's size is no whole number of the server's pixels, Qt rounds it: a
    // pixel either way.
    const int slack = ratio == 1 ? 0 : twips(1);
    for (int i = 0; i < 4; ++i)
        QVERIFY2(std::abs(saved[i].toInt() - expected[i]) <= slack,
                 qPrintable(QStringLiteral("at %1: %2, not %3").arg(ratio).arg(saved.join(u' ')).arg(expected[i])));
}

QTEST_MAIN(TestFrameOnScreen)
#include "tst_frameonscreen.moc"
