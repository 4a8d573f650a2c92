// SPDX-License-Identifier: GPL-3.0-or-later
// How long the picture loader takes, and how much memory it needs at its peak, for the
// pictures a pupil may pick as background: a screen-sized JPEG and BMP, a 108-megapixel
// photo, and a metafile of a few hundred records. The pictures are made here, before timing.
//
// The loader is given a 1920 × 1080 screen, the most that can show. Peak memory is the
// process's peak resident set (VmHWM), reset before each case through /proc/self/clear_refs,
// less the resident set just before it: what one load needs on top of what was there.
#include "pictureloader.h"
#include "wmfwriter.h"

#include <QGuiApplication>
#include <QImage>
#include <QImageWriter>
#include <QPolygon>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <malloc.h>
#include <map>
#include <string>

#include <unistd.h>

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

const char *verdict(bool holds)
{
    return holds ? "holds" : "MISSED";
}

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
    if (!save(photo(12000, 9000), path("photo-12000x9000.jpg"), "jpeg"))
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
        benchmark::RegisterBenchmark(c.name, loadPicture, path(c.file))->Unit(benchmark::kMillisecond)->UseRealTime();
    }

    Collector collector;
    benchmark::RunSpecifiedBenchmarks(&collector);
    benchmark::Shutdown();
    if (collector.failed || collector.results.size() != std::size(cases))
        return 1;

    const auto &small = collector.results.at("jpeg_1920x1080");
    const auto &huge = collector.results.at("jpeg_12000x9000");
    const double timeRatio = huge.GetAdjustedRealTime() / small.GetAdjustedRealTime();
    const double addedMiB = huge.counters.at("added_MiB").value - small.counters.at("added_MiB").value;
    std::printf("\n12000x9000 JPEG against 1920x1080 JPEG, both shown on a 1920x1080 screen:\n");
    std::printf("  time %.2f x   target <= 1.5 x: %s\n", timeRatio, verdict(timeRatio <= 1.5));
    std::printf("  peak memory %+.1f MiB   target <= +32 MiB: %s\n", addedMiB, verdict(addedMiB <= 32.0));
    return 0;
}
