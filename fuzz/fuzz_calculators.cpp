// SPDX-License-Identifier: GPL-3.0-or-later
// The main window as a pupil drives it: a run of clicks, each with the entry boxes filled in
// beforehand and the prompts it asks answered, all from the fuzzer's bytes. Nothing may
// crash or trip a sanitizer, and whatever the result box shows must be a number.
#include "eventscript.h"

#include "fuzzdialogs.h"
#include "platform/numbertext.h"

#include <QApplication>
#include <QLineEdit>
#include <QLocale>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

void checkResult(const QLineEdit *result, const QString &afterControl)
{
    const QString text = result->text();
    if (text.trimmed().isEmpty())
        return;
    const double value = textToNumber(text, u',');
    // A number, and the very text that number shows as: "inf" or "nan" read as 0 would not be.
    const bool numberText = text == numberToText(float(value), u',') || text == numberToText(float(value), u'.');
    if (!std::isfinite(value) || !numberText) {
        std::fprintf(stderr, "after %s, the result shows \"%s\", which is not a finite number's text\n",
                     qPrintable(afterControl), qPrintable(text));
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt's notes on damaged input and unsupported window calls would bury the fuzzer's own
    // status lines; a fatal message still ends the run.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    static QApplication application(*argc, *argv);
    QCoreApplication::setApplicationName(QStringLiteral("Tavrin"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzDialogs dialogs;
    NoSettings settings;
    {
        MainWindow window(dialogs, settings);
        const QList<eventscript::Control> controls = eventscript::clickableControls(window);
        Panel &panel = window.panel();
        QLineEdit *const boxes[eventscript::BoxCount] = {panel.sideA, panel.sideB, panel.height, panel.angleDegrees,
                                                         panel.angleMinutes};

        const auto events =
            eventscript::decode(QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size)));
        for (const eventscript::Event &event : events) {
            const QString name = QString::fromUtf8(event.control);
            auto control = std::find_if(controls.begin(), controls.end(),
                                        [&name](const eventscript::Control &c) { return c.name == name; });
            if (control == controls.end()) {
                // Any other bytes still pick a control, so that mutations keep clicking.
                unsigned sum = 0;
                for (char byte : event.control)
                    sum += uint8_t(byte);
                control = controls.begin() + qsizetype(sum % unsigned(controls.size()));
            }
            for (qsizetype i = 0; i < event.boxes.size(); ++i) {
                if (event.boxes[i] != QByteArray(1, eventscript::KeepBox))
                    boxes[i]->setText(QString::fromUtf8(event.boxes[i]));
            }
            dialogs.setAnswers(event.answers);
            control->click();
            checkResult(panel.result, control->name);
        }
    }
    // The About window has no owner: it outlives the main window unless closed here.
    // One at a time: deleting a window deletes the windows it owns.
    while (!QApplication::topLevelWidgets().isEmpty())
        delete QApplication::topLevelWidgets().constFirst();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return 0;
}
