// SPDX-License-Identifier: GPL-3.0-or-later
// The frame the close handler saves is the one the window manager publishes when the
// window closes, not the one Qt last read: this runs on a real X server, with no window
// manager, and the test publishes the frame's margins itself, as a window manager would
// after a maximise, with nothing else to tell Qt of them.
#include "dialogs.h"
#include "mainwindow.h"
#include "recordingsettingsstore.h"

#include <QGuiApplication>
#include <QTest>

#include <xcb/xcb.h>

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

    publishFrameExtents(xcb_window_t(form.winId()), {3, 4, 20, 6});
    QVERIFY(form.close());
    QStringList saved;
    for (const RecordingSettingsStore::Write &write : settings.writes())
        saved << write.value;
    const auto twips = [](int pixels) { return QString::number(pixels * 15); };
    QCOMPARE(saved, (QStringList{twips(client.x() - 3), twips(client.y() - 20), twips(client.width() + 7),
                                 twips(client.height() + 26)}));
}

QTEST_MAIN(TestFrameOnScreen)
#include "frameonscreen.moc"
