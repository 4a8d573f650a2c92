// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>

// The numbers of EMF+ (GDI+ drawing carried in an enhanced metafile's comments): its record
// types, the bits of the records' flags, and the kinds and fields of the objects it defines.
// The names follow GDI+'s, so that a record read here and its description in the format's
// documentation say the same thing. The EMF player's look ahead and the EMF+ player both
// read them from here.
namespace metafile::emfplus {

// "EMF+" as a little-endian number: the first four bytes of a comment that carries records.
inline constexpr std::uint32_t CommentSignature = 0x2B464D45;

// clang-format off
enum class RecordType : std::uint16_t {
    Header = 0x4001, EndOfFile = 0x4002, Comment = 0x4003, GetDC = 0x4004,
    MultiFormatStart = 0x4005, MultiFormatSection = 0x4006, MultiFormatEnd = 0x4007,
    Object = 0x4008, Clear = 0x4009,
    FillRects = 0x400A, DrawRects = 0x400B, FillPolygon = 0x400C, DrawLines = 0x400D, FillEllipse = 0x400E,
    DrawEllipse = 0x400F, FillPie = 0x4010, DrawPie = 0x4011, DrawArc = 0x4012, FillRegion = 0x4013,
    FillPath = 0x4014, DrawPath = 0x4015, FillClosedCurve = 0x4016, DrawClosedCurve = 0x4017, DrawCurve = 0x4018,
    DrawBeziers = 0x4019, DrawImage = 0x401A, DrawImagePoints = 0x401B, DrawString = 0x401C,
    SetRenderingOrigin = 0x401D, SetAntiAliasMode = 0x401E, SetTextRenderingHint = 0x401F,
    SetTextContrast = 0x4020, SetInterpolationMode = 0x4021, SetPixelOffsetMode = 0x4022,
    SetCompositingMode = 0x4023, SetCompositingQuality = 0x4024, Save = 0x4025, Restore = 0x4026,
    BeginContainer = 0x4027, BeginContainerNoParams = 0x4028, EndContainer = 0x4029, SetWorldTransform = 0x402A,
    ResetWorldTransform = 0x402B, MultiplyWorldTransform = 0x402C, TranslateWorldTransform = 0x402D,
    ScaleWorldTransform = 0x402E, RotateWorldTransform = 0x402F, SetPageTransform = 0x4030, ResetClip = 0x4031,
    SetClipRect = 0x4032, SetClipPath = 0x4033, SetClipRegion = 0x4034, OffsetClip = 0x4035,
    DrawDriverString = 0x4036, StrokeFillPath = 0x4037, SerializableObject = 0x4038,
    SetTSGraphics = 0x4039, SetTSClip = 0x403A,
};
// clang-format on

// Every record begins with its type, flags, size and data size, 12 bytes.
inline constexpr std::uint32_t RecordHeaderSize = 12;
// The slots of the object table, which the low byte of a record's flags names.
inline constexpr int ObjectSlots = 64;
// A rectangle's bytes: four floats, or four 16-bit integers where points are compressed.
inline constexpr int RectSize = 16;
inline constexpr int CompressedRectSize = 8;

// The flags of a record. The high bits mean one thing in each family of records; the low
// byte names the object a record uses, or in SetPageTransform the page unit.
inline constexpr std::uint16_t ObjectIdMask = 0x00FF;
inline constexpr std::uint16_t ColourBrush = 0x8000;      // fills: the brush is a colour, not an object
inline constexpr std::uint16_t CompressedPoints = 0x4000; // shapes: 16-bit integers rather than floats
inline constexpr std::uint16_t RelativePoints = 0x0800;   // shapes: each point an offset from the last
inline constexpr std::uint16_t WindingFill = 0x2000;      // FillPolygon, FillClosedCurve: winding, not alternate
inline constexpr std::uint16_t ClosedLines = 0x2000;      // DrawLines: the lines close into a polygon
inline constexpr std::uint16_t PostMultiplied = 0x2000;   // world transforms: applied after the world's
inline constexpr std::uint16_t ObjectContinues = 0x8000;  // Object: more pieces of the object follow
inline constexpr std::uint16_t DualHeader = 0x0001;       // Header: plain records draw the same picture
inline constexpr std::uint16_t AntiAliased = 0x0001;      // SetAntiAliasMode: shapes are smoothed

// The object an Object record defines, and where in the table of 64 slots it goes.
inline constexpr int objectIdOf(std::uint16_t flags)
{
    return flags & ObjectIdMask;
}
inline constexpr int objectTypeOf(std::uint16_t flags)
{
    return (flags >> 8) & 0x7F;
}
// SetPageTransform's unit, where other records name an object.
inline constexpr int pageUnitOf(std::uint16_t flags)
{
    return flags & ObjectIdMask;
}
// How a clipping record combines its shape with the clip (CombineMode).
inline constexpr int combineModeOf(std::uint16_t flags)
{
    return (flags >> 8) & 0x0F;
}

enum ObjectType : int { Brush = 1, Pen = 2, Path = 3, Region = 4, Image = 5, Font = 6, StringFormat = 7 };

enum CombineMode : int { Replace = 0, Intersect = 1, Union = 2, Xor = 3, Exclude = 4, Complement = 5 };

// Units of the page transform, of pens and of fonts.
enum Unit : int { World = 0, Display = 1, Pixel = 2, Point = 3, Inch = 4, Document = 5, Millimeter = 6 };

// DrawDriverString's options.
inline constexpr std::uint32_t CmapLookup = 0x1;      // characters, not the font's glyph numbers
inline constexpr std::uint32_t RealizedAdvance = 0x4; // the first position, then the font's advances

// A glyph of DrawDriverString: its character, then its position as two floats.
inline constexpr int DriverGlyphSize = 2 + 8;

// Bounds of our own on what a stream holds. The longest string DrawString and
// DrawDriverString draw: a record may claim more, and what follows is not read. The most
// states saved at once: Save and BeginContainer past it save nothing.
inline constexpr std::int64_t MaxStringLength = 32768;
inline constexpr std::size_t MaxSavedStates = 4096;

enum BrushType : std::uint32_t {
    SolidColor = 0,
    HatchFill = 1,
    TextureFill = 2,
    PathGradient = 3,
    LinearGradient = 4,
};

// Flags of a brush's data.
inline constexpr std::uint32_t BrushDataPath = 0x01;
inline constexpr std::uint32_t BrushDataTransform = 0x02;
inline constexpr std::uint32_t BrushDataPresetColors = 0x04;

// HatchStyle: GDI's six, then GDI+'s own patterns, which are drawn as one stand-in.
inline constexpr std::uint32_t GdiHatchStyles = 6;

// WrapMode of gradients and textures.
enum WrapMode : std::int32_t { Tile = 0, TileFlipX = 1, TileFlipY = 2, TileFlipXY = 3, Clamp = 4 };

// Flags of a pen's data: which optional fields follow, in this order.
inline constexpr std::uint32_t PenDataTransform = 0x0001;
inline constexpr std::uint32_t PenDataStartCap = 0x0002;
inline constexpr std::uint32_t PenDataEndCap = 0x0004;
inline constexpr std::uint32_t PenDataJoin = 0x0008;
inline constexpr std::uint32_t PenDataMiterLimit = 0x0010;
inline constexpr std::uint32_t PenDataLineStyle = 0x0020;
inline constexpr std::uint32_t PenDataDashedLineCap = 0x0040;
inline constexpr std::uint32_t PenDataDashedLineOffset = 0x0080;
inline constexpr std::uint32_t PenDataDashedLine = 0x0100;
inline constexpr std::uint32_t PenDataNonCenter = 0x0200;
inline constexpr std::uint32_t PenDataCompoundLine = 0x0400;
inline constexpr std::uint32_t PenDataCustomStartCap = 0x0800;
inline constexpr std::uint32_t PenDataCustomEndCap = 0x1000;

enum LineCap : std::int32_t { FlatCap = 0, SquareCap = 1, RoundCap = 2 };
enum LineJoin : std::uint32_t { MiterJoin = 0, BevelJoin = 1, RoundJoin = 2 };
enum LineStyle : std::int32_t { Solid = 0, Dash = 1, Dot = 2, DashDot = 3, DashDotDot = 4, Custom = 5 };

// Flags of a path's points; a record's flags use the first two the same way.
inline constexpr std::uint16_t PathCompressed = CompressedPoints;
inline constexpr std::uint16_t PathRelative = RelativePoints;
inline constexpr std::uint16_t PathRunLengthTypes = 0x1000;
// A path point's type: the low bits, and a mark that the subpath closes there.
inline constexpr std::uint8_t PointTypeMask = 0x07;
inline constexpr std::uint8_t PointTypeStart = 0;
inline constexpr std::uint8_t PointTypeBezier = 3;
inline constexpr std::uint8_t PointTypeCloseSubpath = 0x80;
// A run of one point type: the count in the low six bits of its first byte.
inline constexpr std::uint8_t RunCountMask = 0x3F;

// The nodes of a region: a combination of two, or a leaf.
enum RegionNodeType : std::uint32_t {
    NodeAnd = 1,
    NodeOr = 2,
    NodeXor = 3,
    NodeExclude = 4,
    NodeComplement = 5,
    NodeRect = 0x10000000,
    NodePath = 0x10000001,
    NodeEmpty = 0x10000002,
    NodeInfinite = 0x10000003,
};

// FontStyle bits.
inline constexpr std::int32_t FontBold = 1;
inline constexpr std::int32_t FontItalic = 2;
inline constexpr std::int32_t FontUnderline = 4;
inline constexpr std::int32_t FontStrikeout = 8;
// The longest face name a font holds, in characters.
inline constexpr std::int64_t MaxFamilyLength = 64;

// StringFormat: its flag that keeps a string on one line, and its alignments.
inline constexpr std::uint32_t StringFormatNoWrap = 0x1000;
enum StringAlignment : int { Near = 0, Center = 1, Far = 2 };

enum ImageType : std::uint32_t { BitmapImage = 1, MetafileImage = 2 };
enum BitmapDataType : std::uint32_t { PixelData = 0, CompressedData = 1 };
enum MetafileDataType : std::uint32_t { WmfPlaceable = 2 };

// PixelFormat: the bits a pixel takes sit in its second byte; indexed formats bring a palette.
inline constexpr std::uint32_t PixelFormatIndexed = 0x00010000;
inline constexpr std::uint32_t PixelFormat16bppRGB565 = 0x00021006;
inline constexpr std::uint32_t PixelFormat32bppRGB = 0x00022009;
inline constexpr std::uint32_t PixelFormat32bppPARGB = 0x000E200B;
inline constexpr int pixelFormatBits(std::uint32_t format)
{
    return int((format >> 8) & 0xFF);
}

} // namespace metafile::emfplus
