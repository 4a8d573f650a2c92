// SPDX-License-Identifier: GPL-3.0-or-later
// How long the picture loader takes, and how much memory it needs at its peak, for the
// pictures a pupil may pick as background: a screen-sized JPEG and BMP, a 108-megapixel
// photo, and a metafile of a few hundred records. The pictures are made here, before timing.
//
// The loader is given a 1920 × 1080 screen, the most that can show. Peak memory is the
// process's peak resident set (VmHWM), reset before each case through /proc/self/clear_refs,
// less the resident set just before it: what one load needs on top of what was there.
//
// The large JPEGs, a baseline, a progressive and a grey one, are then held against
// libjpeg-turbo's own decoder cut to the same screen (djpeg -crop), in the same run, each
// load of ours and each djpeg run taken in turn: our time within 1.05 × djpeg's and our
// memory within 1.5 × djpeg's. The memory compared is what decoding needs beside the picture:
// ours less the screenful of pixels it hands over, which djpeg writes out row by row
// instead, and djpeg's peak resident set less that of djpeg decoding an 8 × 8 picture; under
// 1 MiB of ours holds whatever djpeg's is.
#include "pictures/pictureloader.h"
#include "tests/support/wmfwriter.h"

#include <QGuiApplication>
#include <QImage>
#include <QImageWriter>
#include <QPolygon>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <malloc.h>
#include <map>
#include <string>
#include <vector>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace {

const QSize Screen(1920, 1080);

// A photo-like picture: smooth colour gradients with fine grain, so the JPEG coder has
// real work and the file has a photo's size.
QImage photo(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB888);
    std::uint32_t noise = 12345;
    for (int y = 0; y < height; ++y) {
        uchar *line = image.scanLine(y);
        for (int x = 0; x < width; ++x) {
            noise = noise * 1664525u + 1013904223u;
            const int grain = int(noise >> 28) - 8;
            line[3 * x] = uchar(qBound(0, 255 * x / width + grain, 255));
            line[3 * x + 1] = uchar(qBound(0, 255 * y / height + grain, 255));
            line[3 * x + 2] = uchar(qBound(0, 128 + (x ^ y) % 64 - 32 + grain, 255));
        }
    }
    return image;
}

bool save(const QImage &image, const QString &path, const char *format)
{
    QImageWriter writer(path, format);
    writer.setQuality(85);
    return writer.write(image);
}

// A drawing of some 400 records: pens and brushes made, selected and deleted, boxes,
// ellipses, polygons and lines over a 1600 × 1200 picture.
QByteArray metafileDrawing()
{
    WmfWriter wmf(8);
    wmf.placeable(QRect(0, 0, 1600, 1200), 96).windowOrg(0, 0).windowExt(1600, 1200);
    for (int i = 0; i < 40; ++i) {
        const QRgb colour = qRgb(37 * i % 256, 91 * i % 256, 53 * i % 256);
        const int x = 37 * i % 1400, y = 29 * i % 1000;
        wmf.pen(0, 1 + i % 3, colour).select(0);
        wmf.brush(0, qRgb(255 - qRed(colour), 255 - qGreen(colour), 128)).select(1);
        wmf.rectangle(x, y, x + 180, y + 120);
        wmf.ellipse(x + 20, y + 20, x + 160, y + 100);
        wmf.polygon(QPolygon({QPoint(x, y + 190), QPoint(x + 90, y + 130), QPoint(x + 180, y + 190)}));
        wmf.polyline(QPolygon({QPoint(0, y), QPoint(800, y + 50), QPoint(1600, y)}));
        wmf.deleteObject(0).deleteObject(1);
    }
    return wmf.bytes();
}

std::map<std::string, long> statusFields()
{
    std::map<std::string, long> fields;
    std::ifstream status("/proc/self/status");
    std::string name;
    long kilobytes = 0;
    while (status >> name) {
        if (name == "VmHWM:" || name == "VmRSS:") {
            status >> kilobytes;
            fields[name] = kilobytes;
        }
        status.ignore(1 << 20, '\n');
    }
    return fields;
}

bool resetPeak()
{
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
    clear.flush();
    return bool(clear);
}

void loadPicture(benchmark::State &state, const QString &path)
{
    for (auto _ : state) {
        const LoadedPicture loaded = PictureLoader::load(path, Screen);
        benchmark::DoNotOptimize(loaded.image.constBits());
        if (!loaded.ok()) {
            state.SkipWithError(qPrintable(loaded.error));
            return;
        }
    }
    // Once more, alone, for its memory, with the freed memory of the timed runs given back.
    malloc_trim(0);
    if (!resetPeak()) {
        state.SkipWithError("cannot reset the peak resident set (/proc/self/clear_refs)");
        return;
    }
    const long before = statusFields()["VmRSS:"];
    long peak = 0;
    {
        const LoadedPicture loaded = PictureLoader::load(path, Screen);
        benchmark::DoNotOptimize(loaded.image.constBits());
        peak = statusFields()["VmHWM:"];
        state.SetLabel(std::to_string(loaded.image.width()) + "x" + std::to_string(loaded.image.height()) + " shown");
    }
    state.counters["peak_MiB"] = double(peak) / 1024.0;
    state.counters["added_MiB"] = double(peak - before) / 1024.0;
}

QImage grey(int width, int height)
{
    return photo(width, height).convertToFormat(QImage::Format_Grayscale8);
}

bool saveProgressive(const QImage &image, const QString &path)
{
    QImageWriter writer(path, "jpeg");
    writer.setQuality(85);
    writer.setProgressiveScanWrite(true);
    return writer.write(image);
}

// One run of djpeg, cut to the screen: its time from start to end and its peak resident set,
// as childpeak measures them.
struct DjpegRun {
    double milliseconds = -1;
    long peakKilobytes = 0;
};

DjpegRun runDjpeg(const std::string &djpeg, const QString &path, bool cut = true)
{
    const std::string crop = std::to_string(Screen.width()) + "x" + std::to_string(Screen.height()) + "+0+0";
    const std::string file = QFile::encodeName(path).toStdString();
    std::vector<std::string> arguments{djpeg, "-outfile", "/dev/null", file};
    if (cut)
        arguments.insert(arguments.begin() + 1, {"-crop", crop});
    arguments.insert(arguments.begin(), CHILDPEAK);
    std::vector<char *> argv;
    for (std::string &argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    // childpeak reports on one line what it measured of djpeg.
    int output[2];
    if (::pipe(output) != 0)
        return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, output[0]);
    pid_t child = 0;
    const bool started = posix_spawn(&child, CHILDPEAK, &actions, nullptr, argv.data(), environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    ::close(output[1]);
    char line[128] = {};
    const ssize_t got = started ? ::read(output[0], line, sizeof line - 1) : -1;
    ::close(output[0]);
    int status = 0;
    if (!started || ::waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0 || got <= 0)
        return {};
    DjpegRun run;
    if (std::sscanf(line, "%lf %ld", &run.milliseconds, &run.peakKilobytes) != 2)
        return {};
    return run;
}

std::string findDjpeg()
{
    for (const QByteArray &folder : qgetenv("PATH").split(':')) {
        const std::string candidate = folder.toStdString() + "/djpeg";
        if (!folder.isEmpty() && ::access(candidate.c_str(), X_OK) == 0)
            return candidate;
    }
    return {};
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Our load, once: its time, its peak memory above what was resident before, and the size of
// the picture it hands over (a grey one holds a byte a pixel, a colour one four).
struct LoadRun {
    double milliseconds = -1;
    double addedMiB = 0;
    double pictureMiB = 0;
    QString problem;
};

LoadRun loadOnce(const QString &path)
{
    malloc_trim(0);
    if (!resetPeak())
        return {-1, 0, 0, QStringLiteral("cannot reset the peak resident set")};
    const long before = statusFields()["VmRSS:"];
    const auto start = std::chrono::steady_clock::now();
    const LoadedPicture loaded = PictureLoader::load(path, Screen);
    const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
    const long peak = statusFields()["VmHWM:"];
    if (!loaded.ok())
        return {-1, 0, 0, loaded.error};
    // A picture shown only in part would have cost less than the whole.
    if (!loaded.notice.isEmpty())
        return {-1, 0, 0, loaded.notice};
    return {took.count(), double(peak - before) / 1024.0, double(loaded.image.sizeInBytes()) / (1024.0 * 1024.0),
            QString()};
}

// Our loads and djpeg's runs in turn, so that both see the same machine; medians of each.
bool againstDjpeg(const std::string &djpeg, const char *name, const QString &path, const QString &tiny)
{
    constexpr int Rounds = 21;
    std::vector<double> ours, theirs, ourMemory, theirMemory;
    for (int round = 0; round < Rounds; ++round) {
        const LoadRun load = loadOnce(path);
        const DjpegRun run = runDjpeg(djpeg, path);
        const DjpegRun idle = runDjpeg(djpeg, tiny, false);
        if (load.milliseconds < 0 || run.milliseconds < 0 || idle.milliseconds < 0) {
            std::printf("%-22s cannot be measured: %s\n", name,
                        load.problem.isEmpty() ? "djpeg failed" : qPrintable(load.problem));
            return false;
        }
        ours.push_back(load.milliseconds);
        theirs.push_back(run.milliseconds);
        ourMemory.push_back(load.addedMiB - load.pictureMiB);
        theirMemory.push_back(double(run.peakKilobytes - idle.peakKilobytes) / 1024.0);
    }
    const double time = median(ours) / median(theirs);
    const double memory = median(ourMemory) / std::max(median(theirMemory), 0.01);
    // Beside the picture, a decoder that streams its rows needs a fraction of a megabyte, and
    // a ratio of two such fractions says nothing: under 1 MiB holds.
    const bool holds = time <= 1.05 && (memory <= 1.5 || median(ourMemory) < 1.0);
    std::printf("%-22s ours %7.1f ms %6.1f MiB   djpeg %7.1f ms %6.1f MiB   time %.2f x  memory %.2f x   %s\n", name,
                median(ours), median(ourMemory), median(theirs), median(theirMemory), time, memory,
                holds ? "holds" : "MISSED");
    return holds;
}

// Keeps what each case measured, for the ratios after the table.
class Collector : public benchmark::ConsoleReporter
{
public:
    Collector()
        : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_ColorTabular : OO_Tabular)
    {}
    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &run : runs) {
            if (run.error_occurred)
                failed = true;
            else
                results[run.run_name.function_name] = run;
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, Run> results;
    bool failed = false;
};

} // namespace

int main(int argc, char *argv[])
{
    // Every large block straight from the system and back to it when freed, so that the
    // resident set shows what a load holds, not what an earlier one left in the heap.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);

    QTemporaryDir folder;
    const auto path = [&](const char *name) { return folder.filePath(QString::fromLatin1(name)); };
    std::fprintf(stderr, "Making the pictures in %s ...\n", qPrintable(folder.path()));
    {
        const QImage screenPhoto = photo(1920, 1080);
        if (!save(screenPhoto, path("photo-1920x1080.jpg"), "jpeg")
            || !save(screenPhoto, path("photo-1920x1080.bmp"), "bmp"))
            return 1;
    }
    if (!save(photo(12000, 9000), path("photo-12000x9000.jpg"), "jpeg")
        || !saveProgressive(photo(6000, 4000), path("photo-6000x4000-progressive.jpg"))
        || !save(grey(12000, 9000), path("grey-12000x9000.jpg"), "jpeg")
        || !save(photo(8, 8), path("tiny.jpg"), "jpeg"))
        return 1;
    {
        QFile wmf(path("drawing.wmf"));
        if (!wmf.open(QIODevice::WriteOnly) || wmf.write(metafileDrawing()) < 0)
            return 1;
    }

    const struct {
        const char *name;
        const char *file;
    } cases[] = {
        {"jpeg_1920x1080", "photo-1920x1080.jpg"},
        {"jpeg_12000x9000", "photo-12000x9000.jpg"},
        {"bmp_1920x1080", "photo-1920x1080.bmp"},
        {"wmf_400_records", "drawing.wmf"},
    };
    for (const auto &c : cases) {
        benchmark::RegisterBenchmark(c.name, loadPicture, path(c.file))->Unit(benchmark::Millisecond)->UseRealTime();
    }

    Collector collector;
    benchmark::RunSpecifiedBenchmarks(&collector);
    benchmark::Shutdown();
    if (collector.failed || collector.results.size() != std::size(cases))
        return 1;

    const std::string djpeg = findDjpeg();
    if (djpeg.empty()) {
        std::printf("\ndjpeg (libjpeg-turbo-progs) is not installed: the JPEG targets cannot be measured\n");
        return 1;
    }
    std::printf("\nJPEG shown on a 1920x1080 screen against djpeg -crop 1920x1080+0+0, medians of 21 runs in turn;\n"
                "memory beside the picture (see above); targets: time <= 1.05 x, memory <= 1.5 x or under 1 MiB\n");
    bool holds = true;
    for (const auto &[name, file] : {std::pair{"baseline 12000x9000", "photo-12000x9000.jpg"},
                                     std::pair{"progressive 6000x4000", "photo-6000x4000-progressive.jpg"},
                                     std::pair{"grey 12000x9000", "grey-12000x9000.jpg"}})
        holds = againstDjpeg(djpeg, name, path(file), path("tiny.jpg")) && holds;
    if (!holds)
        return 1;
    return 0;
}
