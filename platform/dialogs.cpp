// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/dialogs.h"

#include "platform/localfilename.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QMimeDatabase>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollBar>
#include <QTimer>
#include <QTreeView>

#include <algorithm>
#include <limits>

namespace {

int widest(const QFontMetrics &metrics, const QStringList &texts)
{
    int width = 0;
    for (const QString &text : texts)
        width = std::max(width, metrics.horizontalAdvance(text));
    return width;
}

// Qt's file dialog would open with its columns cut to "20....KiB" and "PN...ge". Each column
// gets room for the widest text it shows for the files offered: a name of some thirty
// letters, a size up to 1023,99 of a unit, the kind of each picture the filters name or a
// folder, a date and time in the system's format; the dialog widens to hold them, within
// the screen. A native dialog, which has no such list, sizes itself.
void fitFileListColumns(QFileDialog &dialog, const QStringList &filters)
{
    auto *list = dialog.findChild<QTreeView *>(QStringLiteral("treeView"));
    if (!list)
        return;
    const QFontMetrics metrics(list->font());
    const QLocale system = QLocale::system();

    QStringList kinds{QFileIconProvider().type(QFileInfo(QDir::rootPath()))};
    const QRegularExpression pattern(QStringLiteral("\\*(\\.\\w+)"));
    const QMimeDatabase mimeTypes;
    for (auto match = pattern.globalMatch(filters.join(u' ')); match.hasNext();)
        kinds.append(
            mimeTypes.mimeTypeForFile(u'x' + match.next().captured(1), QMimeDatabase::MatchExtension).comment());
    QStringList sizes;
    for (const qint64 unit : {qint64(1), qint64(1) << 10, qint64(1) << 20, qint64(1) << 30})
        sizes.append(system.formattedDataSize(unit * 1023 + unit * 1013 / 1024));
    const QString date = system.toString(QDateTime(QDate(2026, 12, 28), QTime(23, 58)), QLocale::ShortFormat);

    QHeaderView *header = list->header();
    const int padding = 2 * metrics.averageCharWidth() + 2 * list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin);
    const int iconRoom = list->iconSize().width() > 0 ? list->iconSize().width() : 16;
    const int columns[] = {
        iconRoom + padding + metrics.horizontalAdvance(QString(30, u'н')),
        padding + widest(metrics, sizes),
        padding + widest(metrics, kinds),
        padding + metrics.horizontalAdvance(date),
    };
    int needed = 0;
    for (int i = 0; i < int(std::size(columns)) && i < header->count(); ++i) {
        header->resizeSection(i, std::max(columns[i], header->sectionSizeHint(i)));
        needed += header->sectionSize(i);
    }
    needed += list->verticalScrollBar()->sizeHint().width() + 2 * list->frameWidth();

    // The list's width is known once the dialog is laid out, as it shows.
    QTimer::singleShot(0, &dialog, [&dialog, list, needed] {
        const int more = needed - list->width();
        if (more <= 0)
            return;
        QRect frame = dialog.geometry();
        frame.setWidth(frame.width() + more);
        if (const QScreen *screen = dialog.screen()) {
            const QRect room = screen->availableGeometry();
            frame.setWidth(std::min(frame.width(), room.width()));
            frame.moveLeft(std::clamp(frame.left() - more / 2, room.left(), room.right() + 1 - frame.width()));
        }
        dialog.setGeometry(frame);
    });
}

} // namespace

QtDialogs::QtDialogs(std::function<bool()> ownTitleBars)
    : m_ownTitleBars(std::move(ownTitleBars))
{}

QString QtDialogs::prompt(QWidget *parent, const QString &text)
{
    // A fixed-size question: a title and a close button, nothing to minimise or maximise.
    QInputDialog dialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    dialog.setWindowTitle(QCoreApplication::applicationName());
    dialog.setInputMode(QInputDialog::TextInput);
    dialog.setLabelText(text);
    // The prompt's text is shown as it stands, every blank kept, never as markup.
    if (auto *label = dialog.findChild<QLabel *>())
        label->setTextFormat(Qt::PlainText);
    // A pasted answer is taken whole, however long.
    if (auto *edit = dialog.findChild<QLineEdit *>())
        edit->setMaxLength(std::numeric_limits<int>::max());
    // QInputDialog builds its layout when it is first measured, free to grow in width; from
    // then on the layout holds the prompt at its natural size.
    dialog.adjustSize();
    if (QLayout *layout = dialog.layout())
        layout->setSizeConstraint(QLayout::SetFixedSize);
    if (m_ownTitleBars())
        FixedWindowTitleBar::addTo(&dialog);
    if (dialog.exec() != QDialog::Accepted)
        return QString();
    return dialog.textValue();
}

QString QtDialogs::openFile(QWidget *parent, const QString &startPath, const QStringList &filters)
{
    QFileDialog dialog(parent, QString(), startPath, filters.join(QStringLiteral(";;")));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setViewMode(QFileDialog::Detail);
    fitFileListColumns(dialog, filters);
    if (dialog.exec() != QDialog::Accepted)
        return QString();
    // The dialog decodes names as UTF-8 and loses the bytes of any other: the file is found by them again.
    return LocalFileName::fromDialog(dialog.selectedFiles().value(0));
}

void QtDialogs::warning(QWidget *parent, const QString &text)
{
    QMessageBox box(QMessageBox::Warning, QCoreApplication::applicationName(), text, QMessageBox::Ok, parent);
    box.setTextFormat(Qt::PlainText);
    if (m_ownTitleBars())
        FixedWindowTitleBar::addTo(&box);
    box.exec();
}
