// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "pictures/metafile/devicecontext.h"

#include <QtGlobal>

#include <vector>

namespace metafile {

// The state a picture's records set and draw with, apart from the picture itself: the
// device context in force, the copies SaveDC keeps of it, and the object table the create
// records fill and the select records choose from. Both formats keep theirs here, since
// GDI keeps one kind of state for both.
class GdiState
{
public:
    DeviceContext &dc() { return m_dc; }
    const DeviceContext &dc() const { return m_dc; }

    void save();
    void restore(int relative); // -1: the last saved state; 1: the first one

    void resizeObjectTable(qsizetype count);
    void addObject(GdiObject object); // into the lowest free slot, as WMF numbers them
    void putObject(quint32 index, GdiObject object);
    void selectObject(quint32 index);
    void deleteObject(quint32 index);
    void selectStockObject(quint32 which);

private:
    DeviceContext m_dc;
    std::vector<DeviceContext> m_saved;
    std::vector<GdiObject> m_objects;
    size_t m_tableSize = 0;
};

} // namespace metafile
