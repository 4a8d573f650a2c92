// SPDX-License-Identifier: GPL-3.0-or-later
#include "pictures/metafile/gdistate.h"

#include "pictures/metafile/gdinumbers.h"

#include <algorithm>

namespace metafile {

// Keeps the state that drawing records change. Selecting copies an object into m_dc, so deleting
// or replacing its table entry later leaves the current pen, brush or font as it was. Saving and
// restoring copy the whole device context but leave the object table alone. The table must be
// sized before objects are added, since its limit starts at 0 and both ways of adding obey it.
void GdiState::save()
{
    if (m_saved.size() < 4096)
        m_saved.push_back(m_dc);
}

void GdiState::restore(int relative)
{
    const auto count = qint64(m_saved.size());
    // With three states saved, -1 gives index 2 and 1 gives index 0; 0 gives -1, which is turned
    // away below.
    const qint64 keep = relative < 0 ? count + relative : qint64(relative) - 1;
    if (keep < 0 || keep >= count)
        return;
    m_dc = m_saved[size_t(keep)];
    // The restored state goes too, along with all saved after it.
    m_saved.resize(size_t(keep));
}

void GdiState::resizeObjectTable(qsizetype count)
{
    // The table grows as objects arrive, up to the size the header gives.
    m_tableSize = size_t(std::clamp<qsizetype>(count, 0, 65536));
    m_objects.clear();
}

void GdiState::addObject(GdiObject object)
{
    for (auto &slot : m_objects) {
        if (std::holds_alternative<std::monostate>(slot)) {
            slot = std::move(object);
            return;
        }
    }
    if (m_objects.size() < m_tableSize)
        m_objects.push_back(std::move(object));
}

void GdiState::putObject(quint32 index, GdiObject object)
{
    if (index >= m_tableSize)
        return;
    // Indexes may arrive out of order: index 5 in a table of 2 grows it to 6, with default objects
    // in the gap.
    if (index >= m_objects.size())
        m_objects.resize(size_t(index) + 1);
    m_objects[index] = std::move(object);
}

void GdiState::selectObject(quint32 index)
{
    if (index & gdi::StockObject) {
        selectStockObject(index & ~gdi::StockObject);
        return;
    }
    if (index >= m_objects.size())
        return;
    const GdiObject &object = m_objects[index];
    if (const auto *pen = std::get_if<Pen>(&object))
        m_dc.pen = *pen;
    else if (const auto *brush = std::get_if<Brush>(&object))
        m_dc.brush = *brush;
    else if (const auto *font = std::get_if<Font>(&object)) {
        m_dc.font = *font;
        m_dc.hasFont = true;
    }
}

void GdiState::deleteObject(quint32 index)
{
    if (index < m_objects.size())
        m_objects[index] = GdiObject{};
}

void GdiState::selectStockObject(quint32 which)
{
    // The brushes from white to black, in the order GDI numbers them.
    static const int greys[] = {255, 192, 128, 64, 0};
    // As which is unsigned, this one comparison keeps the index in range; 1 gives grey 192.
    if (which <= gdi::BLACK_BRUSH) {
        m_dc.brush = Brush{Brush::Solid, QColor(greys[which], greys[which], greys[which]), 0, {}};
    } else if (which == gdi::NULL_BRUSH) {
        m_dc.brush = Brush{Brush::Null, Qt::white, 0, {}};
    } else if (which == gdi::WHITE_PEN || which == gdi::BLACK_PEN || which == gdi::DC_PEN) {
        m_dc.pen = Pen{};
        m_dc.pen.colour = which == gdi::WHITE_PEN ? Qt::white : Qt::black;
    } else if (which == gdi::NULL_PEN) {
        m_dc.pen = Pen{};
        m_dc.pen.style = Pen::Null;
    } else if (which == gdi::DC_BRUSH) {
        m_dc.brush = Brush{};
    } else if (which >= gdi::OEM_FIXED_FONT && which <= gdi::DEFAULT_GUI_FONT) {
        m_dc.font = Font{};
        m_dc.hasFont = false;
    }
}

} // namespace metafile
