// SPDX-License-Identifier: GPL-3.0-or-later
// The EMF+ records that set the state drawing happens in: the world and page transforms,
// smoothing, saved states and containers, and the clip.
#include "pictures/metafile/emfplusplayer.h"

#include "pictures/metafile/emfplusfields.h"
#include "pictures/metafile/geometryclipping.h"

#include <cmath>

namespace metafile {

using emfplus::finiteField;
using emfplus::readTransform;

void EmfPlusPlayer::applyWorld(std::uint16_t flags, const QTransform &m)
{
    // Qt multiplies row vectors, so the left factor acts first. With a world that scales by 2 and
    // an m that moves by 10, x = 1 goes to 12 when m comes after the world and to 22 when it comes
    // before.
    m_state.world = (flags & emfplus::PostMultiplied) ? m_state.world * m : m * m_state.world;
}

void EmfPlusPlayer::setWorldTransform(std::uint16_t, RecordReader &r)
{
    const QTransform m = readTransform(r);
    if (r.ok())
        m_state.world = m;
}

void EmfPlusPlayer::resetWorldTransform(std::uint16_t, RecordReader &)
{
    m_state.world = QTransform();
}

void EmfPlusPlayer::multiplyWorldTransform(std::uint16_t flags, RecordReader &r)
{
    const QTransform m = readTransform(r);
    if (r.ok())
        applyWorld(flags, m);
}

void EmfPlusPlayer::translateWorldTransform(std::uint16_t flags, RecordReader &r)
{
    const double dx = finiteField(r.f32()), dy = finiteField(r.f32());
    if (r.ok())
        applyWorld(flags, QTransform::fromTranslate(dx, dy));
}

void EmfPlusPlayer::scaleWorldTransform(std::uint16_t flags, RecordReader &r)
{
    const double sx = finiteField(r.f32()), sy = finiteField(r.f32());
    if (r.ok())
        applyWorld(flags, QTransform::fromScale(sx, sy));
}

void EmfPlusPlayer::rotateWorldTransform(std::uint16_t flags, RecordReader &r)
{
    const double angle = finiteField(r.f32());
    // Whole turns are dropped first, so 450 degrees turns by 90.
    if (r.ok())
        applyWorld(flags, QTransform().rotate(std::fmod(angle, 360.0)));
}

void EmfPlusPlayer::setPageTransform(std::uint16_t flags, RecordReader &r)
{
    const double scale = finiteField(r.f32());
    // Text sizes are divided by the page scale, so zero must not get in. Unit and scale change
    // together or not at all.
    if (r.ok() && scale > 0) {
        m_state.pageUnit = emfplus::pageUnitOf(flags);
        m_state.pageScale = scale;
    }
}

void EmfPlusPlayer::setAntiAliasMode(std::uint16_t flags, RecordReader &)
{
    m_state.smooth = flags & emfplus::AntiAliased;
}

void EmfPlusPlayer::save(std::uint16_t, RecordReader &r)
{
    // The identity leaves the world as it is, so this only stores the state.
    pushState(QTransform(), r);
}

void EmfPlusPlayer::beginContainerNoParams(std::uint16_t, RecordReader &r)
{
    pushState(QTransform(), r);
}

void EmfPlusPlayer::beginContainer(std::uint16_t, RecordReader &r)
{
    // The container maps its source rectangle onto its destination.
    QTransform container;
    // The destination comes before the source in the record.
    const QRectF to = EmfPlusObjects::rect(r, false), from = EmfPlusObjects::rect(r, false);
    // An empty source would mean dividing by zero, so the container then stays the identity.
    // Otherwise a source at 10, 100 wide, mapped to 0, 200 wide, gives scale 2 and offset -20: 10
    // goes to 0 and 110 to 200.
    if (from.width() != 0 && from.height() != 0) {
        const double sx = to.width() / from.width(), sy = to.height() / from.height();
        container = QTransform(sx, 0, 0, sy, to.x() - from.x() * sx, to.y() - from.y() * sy);
    }
    pushState(container, r);
}

// Saves and containers share one stack, each entry tagged with the index its record gives. At the
// limit the record is ignored, and the world is left alone too.
void EmfPlusPlayer::pushState(const QTransform &container, RecordReader &r)
{
    const std::uint32_t index = r.u32();
    if (!r.ok() || m_saved.size() >= emfplus::MaxSavedStates)
        return;
    // The state is stored before the container changes the world, so that ending the container
    // brings back the outer world. The container's mapping then acts before that world.
    m_saved.emplace_back(index, m_state);
    m_state.world = container * m_state.world;
}

void EmfPlusPlayer::restore(std::uint16_t, RecordReader &r)
{
    popState(r);
}

void EmfPlusPlayer::endContainer(std::uint16_t, RecordReader &r)
{
    popState(r);
}

void EmfPlusPlayer::popState(RecordReader &r)
{
    const std::uint32_t index = r.u32();
    if (!r.ok())
        return;
    // The search runs from the newest entry down, so a repeated index finds its latest use. The
    // entries saved after the match go with it: with 1, 2 and 3 saved, restoring 2 leaves only 1.
    // An unknown index changes nothing.
    for (size_t i = m_saved.size(); i-- > 0;) {
        if (m_saved[i].first == index) {
            m_state = m_saved[i].second;
            m_saved.resize(i);
            return;
        }
    }
}

void EmfPlusPlayer::resetClip(std::uint16_t, RecordReader &)
{
    // No clip at all lets everything through, unlike an empty path, which lets nothing through.
    m_state.clip.reset();
}

void EmfPlusPlayer::setClipRect(std::uint16_t flags, RecordReader &r)
{
    const QRectF box = EmfPlusObjects::rect(r, false);
    if (!r.ok())
        return;
    QPainterPath path;
    path.addRect(box);
    // The clip is kept in picture pixels, mapped by the transforms in force now; later changes to
    // the world do not move it.
    setClip(total().map(path), emfplus::combineModeOf(flags));
}

void EmfPlusPlayer::setClipPath(std::uint16_t flags, RecordReader &)
{
    if (const QPainterPath *path = objectAt<QPainterPath>(emfplus::objectIdOf(flags)))
        setClip(total().map(*path), emfplus::combineModeOf(flags));
}

void EmfPlusPlayer::setClipRegion(std::uint16_t flags, RecordReader &)
{
    const PlusRegion *region = objectAt<PlusRegion>(emfplus::objectIdOf(flags));
    if (!region)
        return;
    const int mode = emfplus::combineModeOf(flags);
    if (region->infinite) {
        // Replacing the clip with everything, or adding everything to it, leaves no limit, so the
        // clip is dropped. Intersecting with everything leaves it as it stands.
        if (mode == emfplus::Replace || mode == emfplus::Union)
            m_state.clip.reset();
        return;
    }
    setClip(total().map(region->area), mode);
}

void EmfPlusPlayer::offsetClip(std::uint16_t, RecordReader &r)
{
    // The offset is in world units while the clip is in pixels, and without a clip there is
    // nothing to move.
    State &s = m_state;
    const double dx = finiteField(r.f32()), dy = finiteField(r.f32());
    if (r.ok() && s.clip) {
        const QTransform t = total();
        // Any shift past the picture's reach moves the clip off it all the same.
        const QPointF shift = clampPoint(t.map(QPointF(dx, dy)) - t.map(QPointF(0, 0)));
        s.clip->translate(shift);
        // The region has integer coordinates, so it moves by the rounded shift while the path
        // keeps the fraction.
        s.clipRegion.translate(shift.toPoint());
        // A clip moved off the picture lets nothing through, and is kept as nothing so
        // that further moves cannot carry it past the integers' range.
        if (!s.clip->boundingRect().intersects(QRectF(QPointF(0, 0), QSizeF(m_canvas.plusSize())))) {
            s.clip = QPainterPath();
            s.clipRegion = QRegion();
        }
    }
}

} // namespace metafile
