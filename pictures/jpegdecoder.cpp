// SPDX-License-Identifier: GPL-3.0-or-later
#include "pictures/jpegdecoder.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

// jpeglib.h needs FILE and size_t declared before it.
#include <jpeglib.h>

#include <jerror.h>

namespace {

constexpr size_t BufferSize = 64 * 1024;

// What the library reads the file through. The library holds a pointer to the manager,
// the first member, and gets the rest back from it.
struct Source {
    jpeg_source_mgr manager;
    QIODevice *device;
    bool ended;     // the file ended before the library had read what it wanted
    bool inHeaders; // before the first scan, where the library reads only markers
    qint64 skipped; // bytes the library passed over without looking at them
    JOCTET buffer[BufferSize];
};

struct Errors {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
    int markers;
    bool tooManyMarkers;
};

Source &sourceOf(j_decompress_ptr info)
{
    return *reinterpret_cast<Source *>(info->src);
}

Errors &errorsOf(j_common_ptr info)
{
    return *reinterpret_cast<Errors *>(info->err);
}

extern "C" {

void initSource(j_decompress_ptr) {}

boolean fillInputBuffer(j_decompress_ptr info)
{
    Source &source = sourceOf(info);
    // Markers are skipped by seeking, not read: a header read this far is bytes between
    // markers, which the library looks through one at a time.
    if (source.inHeaders && source.device->pos() - source.skipped >= JpegDecoder::WorkLimit)
        ERREXIT(info, JERR_INPUT_EOF);
    const qint64 read = source.ended ? 0 : source.device->read(reinterpret_cast<char *>(source.buffer), BufferSize);
    source.manager.next_input_byte = source.buffer;
    if (read <= 0) {
        // The library's own answer to a file that ends early: an end marker, so that what was
        // read is decoded and the rest left as the library fills it in.
        source.ended = true;
        source.buffer[0] = 0xFF;
        source.buffer[1] = JPEG_EOI;
        source.manager.bytes_in_buffer = 2;
    } else {
        source.manager.bytes_in_buffer = size_t(read);
    }
    return TRUE;
}

void skipInputData(j_decompress_ptr info, long count)
{
    Source &source = sourceOf(info);
    if (count <= 0)
        return;
    source.skipped += count;
    if (size_t(count) <= source.manager.bytes_in_buffer) {
        source.manager.next_input_byte += count;
        source.manager.bytes_in_buffer -= size_t(count);
        return;
    }
    // Long markers are passed over by seeking, not read.
    const qint64 beyond = qint64(count) - qint64(source.manager.bytes_in_buffer);
    source.manager.bytes_in_buffer = 0;
    QIODevice &device = *source.device;
    const qint64 target = device.pos() + beyond;
    if (target >= device.size())
        source.ended = true;
    else
        device.seek(target);
}

void termSource(j_decompress_ptr) {}

[[noreturn]] void errorExit(j_common_ptr info)
{
    std::longjmp(errorsOf(info).jump, 1);
}

// The library's warnings go nowhere: what the user needs of them is in the outcome.
void emitMessage(j_common_ptr info, int level)
{
    if (level < 0)
        ++info->err->num_warnings;
}

void outputMessage(j_common_ptr) {}

int nextByte(j_decompress_ptr info)
{
    Source &source = sourceOf(info);
    if (source.manager.bytes_in_buffer == 0)
        fillInputBuffer(info);
    --source.manager.bytes_in_buffer;
    return *source.manager.next_input_byte++;
}

// Comments and the application markers the library does not read itself are counted and
// passed over, never kept.
boolean skipMarker(j_decompress_ptr info)
{
    Errors &errors = errorsOf(j_common_ptr(info));
    if (++errors.markers > JpegDecoder::MarkerLimit) {
        errors.tooManyMarkers = true;
        std::longjmp(errors.jump, 1);
    }
    const int high = nextByte(info);
    const int length = (high << 8) | nextByte(info);
    skipInputData(info, length - 2);
    return TRUE;
}

} // extern "C"

// The library does not know how much memory it may take unless it is told: its own buffers,
// the coefficients of a progressive picture and the rows given out all come under the bound.
struct Decoding {
    jpeg_decompress_struct info;
    Errors errors;
    std::unique_ptr<Source> source = std::make_unique<Source>();
    QImage image;
    QSize size;
    bool created = false;
    // The work of the scans before the current one, and of the current one's blocks.
    qint64 chargedWork = 0;
    // Where the current scan's bytes begin, and what each of them costs.
    qint64 scanStart = 0;
    qint64 byteWeight = 1;
    bool workCut = false;

    ~Decoding()
    {
        if (created)
            jpeg_destroy_decompress(&info);
    }

    // Blocks of 8 × 8 coefficients the current scan holds: the library's rule for the blocks
    // of each component, the same for every scan however much of the file it takes.
    qint64 scanBlocks() const
    {
        if (info.comps_in_scan == 1)
            return qint64(info.cur_comp_info[0]->width_in_blocks) * info.cur_comp_info[0]->height_in_blocks;
        const qint64 mcuWidth = qint64(info.max_h_samp_factor) * DCTSIZE;
        const qint64 mcuHeight = qint64(info.max_v_samp_factor) * DCTSIZE;
        const qint64 mcus =
            (info.image_width + mcuWidth - 1) / mcuWidth * ((info.image_height + mcuHeight - 1) / mcuHeight);
        qint64 blocksInMcu = 0;
        for (int i = 0; i < info.comps_in_scan; ++i)
            blocksInMcu += qint64(info.cur_comp_info[i]->h_samp_factor) * info.cur_comp_info[i]->v_samp_factor;
        return mcus * blocksInMcu;
    }

    // The file's bytes the library has looked at; the markers it passed over cost it nothing.
    qint64 bytesRead() const
    {
        return source->device->pos() - qint64(source->manager.bytes_in_buffer) - source->skipped;
    }

    // The decoding work so far: the blocks of each scan begun and the bytes read, each at
    // what the kind of its scan costs.
    qint64 work() const { return chargedWork + byteWeight * (bytesRead() - scanStart); }

    // Charges the bytes of the scan that ends here and the blocks of the one that begins.
    void beginScan()
    {
        const qint64 read = bytesRead();
        chargedWork += byteWeight * (read - scanStart);
        scanStart = read;
        // A refinement of the AC coefficients visits every coefficient of its band in every
        // block, and reads a bit for each that is already set: twice the cost of any other
        // scan, by the block and by the byte.
        const bool acRefinement = info.Ss > 0 && info.Ah > 0;
        const qint64 weight = acRefinement ? JpegDecoder::RefinementWeight : 1;
        byteWeight = JpegDecoder::WorkPerByte * weight;
        chargedWork += weight * scanBlocks();
    }

    // Reads the scans into the coefficients until the file ends or the work bound is
    // reached, and answers the scan to show.
    int readScans()
    {
        beginScan();
        for (;;) {
            const int step = jpeg_consume_input(&info);
            if (step == JPEG_REACHED_EOI || step == JPEG_SUSPENDED)
                return info.input_scan_number;
            if (step == JPEG_REACHED_SOS)
                beginScan();
            if (work() > JpegDecoder::WorkLimit) {
                // What the scans read so far give is shown, the last one perhaps only in its
                // upper rows, and nothing more is read: the scan shown is the one before, so
                // that the output does not ask for more of the current one.
                workCut = true;
                return std::max(1, info.input_scan_number - 1);
            }
        }
    }

    JpegDecoder::Outcome run(QIODevice &device, QSize visibleSize, qint64 memoryLimit);
};

JpegDecoder::Outcome Decoding::run(QIODevice &device, QSize visibleSize, qint64 memoryLimit)
{
    // Everything that lives past a jump back here is a member: no destructor is skipped.
    info.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = errorExit;
    errors.manager.emit_message = emitMessage;
    errors.manager.output_message = outputMessage;
    errors.markers = 0;
    errors.tooManyMarkers = false;
    if (setjmp(errors.jump)) {
        if (errors.tooManyMarkers)
            return JpegDecoder::Outcome::TooManyMarkers;
        const int code = errors.manager.msg_code;
        if (code == JERR_NO_BACKING_STORE || code == JERR_OUT_OF_MEMORY)
            return JpegDecoder::Outcome::TooLarge;
        return JpegDecoder::Outcome::Damaged;
    }
    jpeg_create_decompress(&info);
    created = true;
    source->manager.init_source = initSource;
    source->manager.fill_input_buffer = fillInputBuffer;
    source->manager.skip_input_data = skipInputData;
    source->manager.resync_to_restart = jpeg_resync_to_restart;
    source->manager.term_source = termSource;
    source->manager.bytes_in_buffer = 0;
    source->manager.next_input_byte = nullptr;
    source->device = &device;
    source->ended = false;
    source->inHeaders = true;
    source->skipped = 0;
    info.src = &source->manager;
    device.seek(0);

    jpeg_set_marker_processor(&info, JPEG_COM, skipMarker);
    // APP0 (JFIF) and APP14 (Adobe) tell the library the file's colours; it reads them itself.
    for (int marker = JPEG_APP0 + 1; marker <= JPEG_APP0 + 15; ++marker)
        if (marker != JPEG_APP0 + 14)
            jpeg_set_marker_processor(&info, marker, skipMarker);

    if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK)
        return JpegDecoder::Outcome::Damaged;
    source->inHeaders = false;
    size = QSize(int(info.image_width), int(info.image_height));

    // Colour files come out as the bytes of a 32-bit RGB picture and grey ones as those of an
    // 8-bit grey picture, which Qt draws as the RGB of its level; CMYK and YCCK as CMYK,
    // turned into RGB as Qt's reader turns them.
    switch (info.jpeg_color_space) {
    case JCS_GRAYSCALE: info.out_color_space = JCS_GRAYSCALE; break;
    case JCS_YCbCr:
    case JCS_RGB: info.out_color_space = JCS_EXT_BGRX; break;
    case JCS_CMYK:
    case JCS_YCCK: info.out_color_space = JCS_CMYK; break;
    default: break; // the components as they are, read as grey, RGB or CMYK by their number
    }
    jpeg_calc_output_dimensions(&info);
    if (info.output_components != 1 && info.output_components != 3 && info.output_components != 4)
        return JpegDecoder::Outcome::Damaged;

    const QRect whole(QPoint(0, 0), size);
    const QRect shown = visibleSize.isEmpty() ? whole : whole.intersected(QRect(QPoint(0, 0), visibleSize));
    // Counted at four bytes a pixel whatever the output, so that the bound is the same for a
    // grey file as for its colour twin.
    const qint64 imageBytes = qint64(shown.width()) * shown.height() * 4;
    if (imageBytes >= memoryLimit)
        return JpegDecoder::Outcome::TooLarge;
    info.mem->max_memory_to_use = long(memoryLimit - imageBytes);

    const bool multipleScans = jpeg_has_multiple_scans(&info);
    info.buffered_image = multipleScans ? TRUE : FALSE;
    jpeg_start_decompress(&info);
    if (multipleScans)
        jpeg_start_output(&info, readScans());

    // The columns are cut one group of samples beyond what shows, so that the last visible
    // column is smoothed from its true neighbour, as in a decoding of the whole width.
    JDIMENSION left = 0;
    JDIMENSION width = std::min<JDIMENSION>(info.output_width,
                                            JDIMENSION(shown.width()) + JDIMENSION(info.max_h_samp_factor) * DCTSIZE);
    if (width < info.output_width)
        jpeg_crop_scanline(&info, &left, &width);

    const int components = info.output_components;
    const bool bgrx = info.out_color_space == JCS_EXT_BGRX;
    const bool grey = components == 1;
    // Only CMYK needs a row of its own to be turned into RGB.
    const bool direct = bgrx || grey;
    const bool cmyk = components == 4 && !bgrx;
    const int columns = shown.width();
    JSAMPARRAY row = nullptr;
    if (direct) {
        // The library writes the rows straight into the picture, each as wide as it decodes
        // them (rounded up to whole 32-bit words, as QImage wants its lines); the picture
        // shows the columns that can show.
        const qsizetype stride = (qsizetype(info.output_width) * (grey ? 1 : 4) + 3) & ~qsizetype(3);
        uchar *pixels = static_cast<uchar *>(std::malloc(size_t(stride) * size_t(shown.height())));
        if (!pixels)
            return JpegDecoder::Outcome::TooLarge;
        image = QImage(pixels, shown.width(), shown.height(), stride,
                       grey ? QImage::Format_Grayscale8 : QImage::Format_RGB32, std::free, pixels);
    } else {
        image = QImage(shown.size(), QImage::Format_RGB32);
        row = (*info.mem->alloc_sarray)(j_common_ptr(&info), JPOOL_IMAGE,
                                        info.output_width * JDIMENSION(info.output_components), 1);
    }
    if (image.isNull())
        return JpegDecoder::Outcome::TooLarge;
    uchar *const pixels = image.bits();
    const qsizetype stride = image.bytesPerLine();
    bool rowsCut = false;
    while (int(info.output_scanline) < shown.height() && !rowsCut) {
        uchar *const line = pixels + stride * qsizetype(info.output_scanline);
        if (direct) {
            JSAMPROW rows[] = {line};
            jpeg_read_scanlines(&info, rows, 1);
        } else {
            jpeg_read_scanlines(&info, row, 1);
            QRgb *out = reinterpret_cast<QRgb *>(line);
            const JSAMPLE *in = row[0];
            if (cmyk) {
                // Adobe's inverted CMYK, as nearly every CMYK file is written.
                for (int x = 0; x < columns; ++x, in += 4) {
                    const int k = in[3];
                    out[x] = qRgb(k * in[0] / 255, k * in[1] / 255, k * in[2] / 255);
                }
            } else {
                for (int x = 0; x < columns; ++x, in += 3)
                    out[x] = qRgb(in[0], in[1], in[2]);
            }
        }
        // A file of one scan is read as its rows are given out.
        if (!multipleScans && work() > JpegDecoder::WorkLimit)
            workCut = rowsCut = true;
    }
    // Rows not reached stay black, the same on every load.
    for (int y = int(info.output_scanline); y < shown.height(); ++y)
        std::memset(pixels + stride * y, 0, size_t(stride));
    if (source->ended)
        return JpegDecoder::Outcome::EndsEarly;
    return workCut ? JpegDecoder::Outcome::WorkCut : JpegDecoder::Outcome::Whole;
}

} // namespace

bool JpegDecoder::isJpeg(QByteArrayView head)
{
    return head.startsWith("\xFF\xD8");
}

JpegDecoder::Result JpegDecoder::decode(QIODevice &device, QSize visibleSize, qint64 memoryLimit)
{
    const auto decoding = std::make_unique<Decoding>();
    Result result;
    result.outcome = decoding->run(device, visibleSize, memoryLimit);
    result.size = decoding->size;
    if (result.outcome == Outcome::Whole || result.outcome == Outcome::EndsEarly || result.outcome == Outcome::WorkCut)
        result.image = decoding->image;
    return result;
}
