// SPDX-License-Identifier: GPL-3.0-or-later
// The tool behind scripts/corpus-sheet and the corpus table: renders a folder of metafiles
// with our player, and lays pictures from several folders side by side for a person to compare.
//
//   metafile_corpus table CORPUS [OLD-TABLE] [--png FOLDER] [--times]
//                                   the table on stdout; on stderr the slowest files, or every file's time
//   metafile_corpus sheet OUT-PREFIX [trim:]FOLDER... -- NAME...   contact sheets OUT-PREFIX-NN.png
//   metafile_corpus compare OUR-FOLDER THEIR-FOLDER             how far apart, most different first
#include "pictures/metafile/metafile.h"
#include "tests/support/corpusentry.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHash>
#include <QPainter>
#include <QTextStream>

#include <algorithm>
#include <cstdio>

namespace {

int table(const QStringList &args)
{
    QString pngFolder;
    bool everyTime = false;
    QStringList positional;
    for (qsizetype i = 0; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--png") && i + 1 < args.size())
            pngFolder = args[++i];
        else if (args[i] == QLatin1String("--times"))
            everyTime = true;
        else
            positional << args[i];
    }
    if (positional.isEmpty())
        return 2;
    const QDir corpus(positional[0]);
    QStringList head;
    QHash<QString, QString> notes;
    if (positional.size() > 1) {
        QFile old(positional[1]);
        if (old.open(QIODevice::ReadOnly | QIODevice::Text)) {
            bool inHead = true;
            for (const QString &line : QString::fromUtf8(old.readAll()).split(u'\n')) {
                if (const auto entry = CorpusEntry::parse(line)) {
                    inHead = false;
                    notes.insert(entry->name, entry->note);
                } else if (inHead && line.startsWith(u'#')) {
                    head << line;
                }
            }
        }
    }
    if (!pngFolder.isEmpty())
        QDir().mkpath(pngFolder);
    QTextStream out(stdout);
    out.setEncoding(QStringConverter::Utf8);
    for (const QString &line : head)
        out << line << '\n';
    QList<std::pair<qint64, QString>> times;
    qint64 total = 0;
    for (const QString &name :
         corpus.entryList({QStringLiteral("*.emf"), QStringLiteral("*.wmf")}, QDir::Files, QDir::Name)) {
        QFile file(corpus.filePath(name));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QByteArray bytes = file.readAll();
        QElapsedTimer timer;
        timer.start();
        const metafile::Picture picture = metafile::render(bytes, CorpusEntry::Screen);
        const qint64 elapsed = timer.nsecsElapsed();
        total += elapsed;
        times.append({elapsed, name});
        CorpusEntry entry = CorpusEntry::of(name, picture);
        entry.note = notes.value(name);
        out << entry.line() << '\n';
        if (!pngFolder.isEmpty() && !picture.image.isNull())
            picture.image.save(QDir(pngFolder).filePath(QFileInfo(name).completeBaseName() + QStringLiteral(".png")));
    }
    std::sort(times.begin(), times.end(), std::greater<>());
    QTextStream err(stderr);
    err << (everyTime ? "times:" : "slowest:");
    for (qsizetype i = 0; i < (everyTime ? times.size() : std::min<qsizetype>(5, times.size())); ++i)
        err << ' ' << times[i].second << ' ' << QString::number(times[i].first / 1e6, 'f', 1) << " ms";
    err << "\ntotal: " << QString::number(total / 1e6, 'f', 1) << " ms for " << times.size() << " files\n";
    return 0;
}

// The image without its white or transparent margins: a renderer that draws the picture on a
// page puts it somewhere on the page.
QImage trimmed(const QImage &image)
{
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    QRect used;
    for (int y = 0; y < argb.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(argb.constScanLine(y));
        for (int x = 0; x < argb.width(); ++x)
            if (qAlpha(line[x]) > 16 && qGray(line[x]) < 250)
                used |= QRect(x, y, 1, 1);
    }
    return used.isEmpty() ? image : image.copy(used);
}

// The pictures of one name from every folder side by side, each scaled into its cell on
// white, the folder's name above the row's first picture. A folder given as trim:FOLDER
// has its pictures' white margins cut off first.
int sheet(const QStringList &args)
{
    const qsizetype split = args.indexOf(QStringLiteral("--"));
    if (split < 2)
        return 2;
    const QString prefix = args[0];
    QStringList folders = args.mid(1, split - 1);
    QList<bool> trim;
    for (QString &folder : folders) {
        trim.append(folder.startsWith(QLatin1String("trim:")));
        if (trim.last())
            folder.remove(0, 5);
    }
    const QStringList names = args.mid(split + 1);
    constexpr int cellWidth = 320, cellHeight = 240, label = 18, perSheet = 8;
    for (qsizetype first = 0, page = 1; first < names.size(); first += perSheet, ++page) {
        const qsizetype rows = std::min<qsizetype>(perSheet, names.size() - first);
        QImage sheet(int(folders.size()) * (cellWidth + 8) + 8, int(rows) * (cellHeight + label + 8) + label + 8,
                     QImage::Format_RGB32);
        sheet.fill(QColor(200, 200, 200));
        QPainter p(&sheet);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        for (qsizetype c = 0; c < folders.size(); ++c)
            p.drawText(QPoint(8 + int(c) * (cellWidth + 8), 14), QFileInfo(folders[c]).fileName());
        for (qsizetype r = 0; r < rows; ++r) {
            const QString base = QFileInfo(names[first + r]).completeBaseName();
            const int top = label + 8 + int(r) * (cellHeight + label + 8);
            for (qsizetype c = 0; c < folders.size(); ++c) {
                const QRect cell(8 + int(c) * (cellWidth + 8), top + label, cellWidth, cellHeight);
                p.fillRect(cell, Qt::white);
                QImage image(QDir(folders[c]).filePath(base + QStringLiteral(".png")));
                if (trim[c] && !image.isNull())
                    image = trimmed(image);
                QString caption = base;
                if (image.isNull()) {
                    caption += QStringLiteral(" — нет рисунка");
                } else {
                    const QSize fitted = image.size().scaled(cell.size(), Qt::KeepAspectRatio);
                    p.drawImage(QRect(cell.topLeft(), fitted), image);
                    caption += QStringLiteral(" %1×%2").arg(image.width()).arg(image.height());
                }
                p.drawText(QPoint(cell.left(), top + 14), caption);
            }
        }
        p.end();
        sheet.save(QStringLiteral("%1-%2.png").arg(prefix).arg(page, 2, 10, QLatin1Char('0')));
    }
    return 0;
}

// How far each picture of one folder is from the same name's in the other, both without
// their margins, as the fingerprints' total difference: a list for a person to start from,
// most different first.
int compare(const QStringList &args)
{
    if (args.size() < 2)
        return 2;
    const QDir ours(args[0]), theirs(args[1]);
    QList<std::pair<int, QString>> differences;
    for (const QString &name : ours.entryList({QStringLiteral("*.png")}, QDir::Files, QDir::Name)) {
        const QImage a(ours.filePath(name)), b(theirs.filePath(name));
        if (a.isNull() || b.isNull())
            continue;
        const int total = PictureFingerprint::of(trimmed(a)).totalDifference(PictureFingerprint::of(trimmed(b)));
        differences.append({total, name});
    }
    std::sort(differences.begin(), differences.end(), std::greater<>());
    QTextStream out(stdout);
    for (const auto &[total, name] : differences)
        out << total << '\t' << name << '\n';
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    // Text needs the font database, which lives in the GUI application.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    QStringList args = QCoreApplication::arguments().mid(1);
    const QString command = args.isEmpty() ? QString() : args.takeFirst();
    if (command == QLatin1String("table"))
        return table(args);
    if (command == QLatin1String("sheet"))
        return sheet(args);
    if (command == QLatin1String("compare"))
        return compare(args);
    std::fprintf(stderr, "usage: metafile_corpus table CORPUS [OLD-TABLE] [--png FOLDER] [--times]\n"
                         "       metafile_corpus sheet OUT-PREFIX [trim:]FOLDER... -- NAME...\n"
                         "       metafile_corpus compare OUR-FOLDER THEIR-FOLDER\n");
    return 2;
}
