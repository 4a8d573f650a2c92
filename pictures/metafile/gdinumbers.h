// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

// The numbers GDI gives its settings and objects, as WMF and EMF records carry them. They
// keep GDI's own names, so that a record read here and its description in the formats'
// documentation say the same thing. The record numbers themselves belong to each format
// and live in its player.
namespace metafile::gdi {

// Binary raster operations (SetROP2): how a pen or brush combines with the picture.
enum Rop2 : int {
    R2_BLACK = 1,
    R2_NOTMERGEPEN = 2,
    R2_MASKNOTPEN = 3,
    R2_NOTCOPYPEN = 4,
    R2_MASKPENNOT = 5,
    R2_NOT = 6,
    R2_XORPEN = 7,
    R2_NOTMASKPEN = 8,
    R2_MASKPEN = 9,
    R2_NOTXORPEN = 10,
    R2_NOP = 11,
    R2_MERGENOTPEN = 12,
    R2_COPYPEN = 13,
    R2_MERGEPENNOT = 14,
    R2_MERGEPEN = 15,
    R2_WHITE = 16,
};

// Ternary raster operations of the blits: how a source bitmap, the brush and the picture
// combine.
enum Rop3 : std::uint32_t {
    BLACKNESS = 0x00000042,
    NOTSRCERASE = 0x001100A6,
    NOTSRCCOPY = 0x00330008,
    SRCERASE = 0x00440328,
    DSTINVERT = 0x00550009,
    PATINVERT = 0x005A0049,
    SRCINVERT = 0x00660046,
    SRCAND = 0x008800C6,
    DSTCOPY = 0x00AA0029, // GDI has no name for it: the picture stays as it is
    MERGEPAINT = 0x00BB0226,
    MERGECOPY = 0x00C000CA,
    SRCCOPY = 0x00CC0020,
    SRCPAINT = 0x00EE0086,
    PATCOPY = 0x00F00021,
    PATPAINT = 0x00FB0A09,
    WHITENESS = 0x00FF0062,
};

// Text alignment (SetTextAlign): bits and fields of one number.
enum TextAlign : unsigned {
    TA_NOUPDATECP = 0,
    TA_UPDATECP = 1,
    TA_LEFT = 0,
    TA_RIGHT = 2,
    TA_CENTER = 6,
    TA_HORIZONTAL = 6, // the field that holds TA_LEFT, TA_RIGHT or TA_CENTER
    TA_TOP = 0,
    TA_BOTTOM = 8,
    TA_BASELINE = 24,
    TA_VERTICAL = 24, // the field that holds TA_TOP, TA_BOTTOM or TA_BASELINE
};

// ExtTextOut options.
enum ExtTextOutOption : unsigned {
    ETO_OPAQUE = 0x0002,
    ETO_CLIPPED = 0x0004,
    ETO_NO_RECT = 0x0100,     // EMF: the record carries no rectangle
    ETO_SMALL_CHARS = 0x0200, // EMF's SmallTextOut: one byte a character, not two
    ETO_PDY = 0x2000,         // the advances come in pairs, across and down
};

// Stock objects (GetStockObject); EMF marks an object index as one with StockObject.
enum StockObject : std::uint32_t {
    WHITE_BRUSH = 0,
    LTGRAY_BRUSH = 1,
    GRAY_BRUSH = 2,
    DKGRAY_BRUSH = 3,
    BLACK_BRUSH = 4,
    NULL_BRUSH = 5,
    WHITE_PEN = 6,
    BLACK_PEN = 7,
    NULL_PEN = 8,
    OEM_FIXED_FONT = 10,
    ANSI_FIXED_FONT = 11,
    ANSI_VAR_FONT = 12,
    SYSTEM_FONT = 13,
    DEVICE_DEFAULT_FONT = 14,
    DEFAULT_PALETTE = 15,
    SYSTEM_FIXED_FONT = 16,
    DEFAULT_GUI_FONT = 17,
    DC_BRUSH = 18,
    DC_PEN = 19,
};
inline constexpr std::uint32_t StockObject = 0x80000000u;

// Mapping modes (SetMapMode): how logical units become device pixels.
enum MapMode : int {
    MM_TEXT = 1,
    MM_LOMETRIC = 2,  // 0.1 mm
    MM_HIMETRIC = 3,  // 0.01 mm
    MM_LOENGLISH = 4, // 0.01 inch
    MM_HIENGLISH = 5, // 0.001 inch
    MM_TWIPS = 6,     // 1/1440 inch
    MM_ISOTROPIC = 7,
    MM_ANISOTROPIC = 8,
};

// Pen styles: the low bits of a pen's style word; the end caps, the joins and the kind of
// pen take their own fields of it.
enum PenStyle : std::uint32_t {
    PS_SOLID = 0,
    PS_DASH = 1,
    PS_DOT = 2,
    PS_DASHDOT = 3,
    PS_DASHDOTDOT = 4,
    PS_NULL = 5,
    PS_INSIDEFRAME = 6,
    PS_USERSTYLE = 7,
    PS_ALTERNATE = 8,
    PS_STYLE_MASK = 0x0000000F,
    PS_ENDCAP_ROUND = 0x00000000,
    PS_ENDCAP_SQUARE = 0x00000100,
    PS_ENDCAP_FLAT = 0x00000200,
    PS_ENDCAP_MASK = 0x00000F00,
    PS_JOIN_ROUND = 0x00000000,
    PS_JOIN_BEVEL = 0x00001000,
    PS_JOIN_MITER = 0x00002000,
    PS_JOIN_MASK = 0x0000F000,
    PS_COSMETIC = 0x00000000,
    PS_GEOMETRIC = 0x00010000,
    PS_TYPE_MASK = 0x000F0000,
};

// Brush styles, as CreateBrushIndirect and ExtCreatePen give them.
enum BrushStyle : std::uint32_t {
    BS_SOLID = 0,
    BS_NULL = 1,
    BS_HATCHED = 2,
    BS_PATTERN = 3,
    BS_DIBPATTERN = 5,
    BS_DIBPATTERNPT = 6,
};

// Hatch styles of a BS_HATCHED brush.
enum HatchStyle : std::uint32_t {
    HS_HORIZONTAL = 0,
    HS_VERTICAL = 1,
    HS_FDIAGONAL = 2,
    HS_BDIAGONAL = 3,
    HS_CROSS = 4,
    HS_DIAGCROSS = 5,
};
// A hatched brush's hatch is one of these styles, from 0 to HatchStyles - 1.
inline constexpr std::uint32_t HatchStyles = HS_DIAGCROSS + 1;

// Polygon fill modes (SetPolyFillMode).
enum PolyFillMode : int {
    ALTERNATE = 1,
    WINDING = 2,
};

// Background modes (SetBkMode).
enum BackgroundMode : int {
    TRANSPARENT = 1,
    OPAQUE = 2,
};

// Arc directions (SetArcDirection).
enum ArcDirection : int {
    AD_COUNTERCLOCKWISE = 1,
    AD_CLOCKWISE = 2,
};

// How a new clipping region combines with the one in force.
enum RegionMode : int {
    RGN_AND = 1,
    RGN_OR = 2,
    RGN_XOR = 3,
    RGN_DIFF = 4,
    RGN_COPY = 5,
};

// What a bitmap's colour table holds.
enum DibColourUsage : int {
    DIB_RGB_COLORS = 0,
    DIB_PAL_COLORS = 1, // indices into the palette that is selected
};

// How a DIB's pixels are stored.
enum Compression : std::uint32_t {
    BI_RGB = 0,
    BI_RLE8 = 1,
    BI_RLE4 = 2,
    BI_BITFIELDS = 3,
    BI_JPEG = 4,
    BI_PNG = 5,
    BI_ALPHABITFIELDS = 6,
    BI_CMYK = 11,
    BI_CMYKRLE8 = 12,
    BI_CMYKRLE4 = 13,
};
// The same numbers in the 64-byte header of OS/2 2.x bitmaps mean other kinds.
enum Os2Compression : std::uint32_t {
    BCA_HUFFMAN1D = 3,
    BCA_RLE24 = 4,
};

// How AlphaBlend takes the source's alpha (its BLENDFUNCTION's AlphaFormat).
enum AlphaFormat : int {
    AC_SRC_ALPHA = 1, // each source pixel carries its alpha, its colour premultiplied by it
};

// How GradientFill shades (its mode).
enum GradientFillMode : std::uint32_t {
    GRADIENT_FILL_RECT_H = 0, // rectangles from left to right
    GRADIENT_FILL_RECT_V = 1, // rectangles from top to bottom
    GRADIENT_FILL_TRIANGLE = 2,
};

// What each point of PolyDraw does.
enum PointType : int {
    PT_CLOSEFIGURE = 0x01, // a flag on the others: the figure closes after this point
    PT_LINETO = 0x02,
    PT_BEZIERTO = 0x04,
    PT_MOVETO = 0x06,
};

// Character sets of a font, where the text's bytes need one to be read.
enum Charset : int {
    ANSI_CHARSET = 0,
    DEFAULT_CHARSET = 1,
    SYMBOL_CHARSET = 2,
    MAC_CHARSET = 77,
    SHIFTJIS_CHARSET = 128,
    HANGUL_CHARSET = 129,
    GB2312_CHARSET = 134,
    CHINESEBIG5_CHARSET = 136,
    GREEK_CHARSET = 161,
    TURKISH_CHARSET = 162,
    VIETNAMESE_CHARSET = 163,
    HEBREW_CHARSET = 177,
    ARABIC_CHARSET = 178,
    BALTIC_CHARSET = 186,
    THAI_CHARSET = 222,
    EASTEUROPE_CHARSET = 238,
    OEM_CHARSET = 255,
};

} // namespace metafile::gdi
