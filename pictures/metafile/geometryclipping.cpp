// SPDX-License-Identifier: GPL-3.0-or-later
#include "pictures/metafile/geometryclipping.h"

#include "pictures/metafile/caps.h"

#include <QLineF>
#include <QPolygonF>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace metafile {
namespace {

// One polygon cut to a rectangle, one side at a time (Sutherland and Hodgman). Inside the
// rectangle it covers what the polygon covered, under either fill rule.
QPolygonF clipPolygon(const QPolygonF &polygon, const QRectF &window)
{
    QPolygonF out = polygon;
    for (int side = 0; side < 4 && !out.isEmpty(); ++side) {
        const QPolygonF in = out;
        out.clear();
        auto inside = [&](QPointF p) {
            switch (side) {
            case 0: return p.x() >= window.left();
            case 1: return p.x() <= window.right();
            case 2: return p.y() >= window.top();
            default: return p.y() <= window.bottom();
            }
        };
        auto crossing = [&](QPointF a, QPointF b) {
            const double t = side == 0   ? (window.left() - a.x()) / (b.x() - a.x())
                             : side == 1 ? (window.right() - a.x()) / (b.x() - a.x())
                             : side == 2 ? (window.top() - a.y()) / (b.y() - a.y())
                                         : (window.bottom() - a.y()) / (b.y() - a.y());
            return a + (b - a) * t;
        };
        for (qsizetype i = 0; i < in.size(); ++i) {
            const QPointF current = in[i];
            const QPointF previous = in[(i + in.size() - 1) % in.size()];
            if (inside(current)) {
                if (!inside(previous))
                    out.append(crossing(previous, current));
                out.append(current);
            } else if (inside(previous)) {
                out.append(crossing(previous, current));
            }
        }
    }
    return out;
}

// One segment cut to a rectangle (Liang and Barsky); false when nothing of it is inside.
bool clipSegment(QPointF &a, QPointF &b, const QRectF &window)
{
    const QPointF d = b - a;
    const double p[4] = {-d.x(), d.x(), -d.y(), d.y()};
    const double q[4] = {a.x() - window.left(), window.right() - a.x(), a.y() - window.top(), window.bottom() - a.y()};
    double from = 0, to = 1;
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0) {
            if (q[i] < 0)
                return false;
            continue;
        }
        const double r = q[i] / p[i];
        if (p[i] < 0)
            from = std::max(from, r);
        else
            to = std::min(to, r);
    }
    if (from > to)
        return false;
    b = a + d * to;
    a = a + d * from;
    return true;
}

// Calls edge(from, to) for each edge of the path, each figure closed as a fill closes it; a
// curve gives its control polygon.
template <typename EdgeFunction> void forEachEdge(const QPainterPath &path, EdgeFunction edge)
{
    if (path.elementCount() == 0)
        return;
    QPointF start, previous;
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        const QPointF p(e.x, e.y);
        if (e.isMoveTo()) {
            if (i > 0)
                edge(previous, start);
            start = p;
        } else {
            edge(previous, p);
        }
        previous = p;
    }
    edge(previous, start);
}

// Whole numbers from 0 to a bound, each found with its nearest neighbours in a few steps:
// one bit a number, and one bit for each word that holds any.
class SmallNumberSet
{
public:
    explicit SmallNumberSet(int bound)
        : m_words(std::size_t(bound) / 64 + 1, 0)
        , m_summary(m_words.size() / 64 + 1, 0)
    {}
    void insert(int n)
    {
        const std::size_t w = std::size_t(n) / 64;
        m_words[w] |= std::uint64_t(1) << (n % 64);
        m_summary[w / 64] |= std::uint64_t(1) << (w % 64);
    }
    bool contains(int n) const { return (m_words[std::size_t(n) / 64] >> (n % 64)) & 1; }
    // Empties the set, given every number in it.
    void clear(const std::vector<int> &members)
    {
        for (const int n : members) {
            m_words[std::size_t(n) / 64] = 0;
            m_summary[std::size_t(n) / 64 / 64] = 0;
        }
    }
    // The largest number below n in the set, or -1.
    int below(int n) const
    {
        const std::size_t w = std::size_t(n) / 64;
        if (const std::uint64_t low = m_words[w] & ((std::uint64_t(1) << (n % 64)) - 1))
            return int(w * 64) + 63 - std::countl_zero(low);
        const int word = lastBelow(m_summary, int(w));
        return word < 0 ? -1 : word * 64 + 63 - std::countl_zero(m_words[std::size_t(word)]);
    }
    // The smallest number above n in the set, or -1.
    int above(int n) const
    {
        const std::size_t w = std::size_t(n) / 64;
        if (const std::uint64_t high = n % 64 == 63 ? 0 : m_words[w] & ~((std::uint64_t(2) << (n % 64)) - 1))
            return int(w * 64) + std::countr_zero(high);
        const int word = firstAbove(m_summary, int(w));
        return word < 0 ? -1 : word * 64 + std::countr_zero(m_words[std::size_t(word)]);
    }

private:
    static int lastBelow(const std::vector<std::uint64_t> &bits, int n)
    {
        for (int w = n / 64; w >= 0; --w) {
            std::uint64_t b = bits[std::size_t(w)];
            if (w == n / 64)
                b &= (std::uint64_t(1) << (n % 64)) - 1;
            if (b)
                return w * 64 + 63 - std::countl_zero(b);
        }
        return -1;
    }
    static int firstAbove(const std::vector<std::uint64_t> &bits, int n)
    {
        for (int w = n / 64; w < int(bits.size()); ++w) {
            std::uint64_t b = bits[std::size_t(w)];
            if (w == n / 64)
                b = n % 64 == 63 ? 0 : b & ~((std::uint64_t(2) << (n % 64)) - 1);
            if (b)
                return w * 64 + std::countr_zero(b);
        }
        return -1;
    }

    std::vector<std::uint64_t> m_words, m_summary;
};

} // namespace

double clampCoordinate(double v)
{
    if (std::isnan(v))
        return 0;
    return std::clamp(v, -MaxCoordinate, MaxCoordinate);
}

QPointF clampPoint(QPointF p)
{
    return {clampCoordinate(p.x()), clampCoordinate(p.y())};
}

void clampPath(QPainterPath &path)
{
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        path.setElementPositionAt(i, clampCoordinate(e.x), clampCoordinate(e.y));
    }
}

bool isFinite(const QTransform &t)
{
    for (const double v : {t.m11(), t.m12(), t.m13(), t.m21(), t.m22(), t.m23(), t.m31(), t.m32(), t.m33()})
        if (!std::isfinite(v))
            return false;
    return true;
}

double area(const QRectF &r)
{
    return r.isValid() ? r.width() * r.height() : 0;
}

double rowCrossings(const QPainterPath &pixels, double rows)
{
    double crossings = 0;
    auto edge = [&](QPointF from, QPointF to) {
        const double a = std::clamp(from.y(), 0.0, rows), b = std::clamp(to.y(), 0.0, rows);
        crossings += std::abs(b - a);
    };
    forEachEdge(pixels, edge);
    return std::isfinite(crossings) ? crossings : std::numeric_limits<double>::infinity();
}

double smoothingWork(const QPainterPath &pixels, QSize picture)
{
    const int rows = picture.height();
    if (rows <= 0 || pixels.elementCount() < 2)
        return 0;
    const double right = picture.width();
    // For each row, as differences from the row above: the edges that cross it, and the
    // sum of their heights.
    std::vector<double> edgesFrom(std::size_t(rows) + 1, 0.0), heightsFrom(std::size_t(rows) + 1, 0.0);
    double slanted = 0;
    auto edge = [&](QPointF from, QPointF to) {
        // A level edge covers nothing and is passed over, as is one outside the rows.
        const double height = std::abs(to.y() - from.y());
        const double top = std::max(std::min(from.y(), to.y()), 0.0);
        const double bottom = std::min(std::max(from.y(), to.y()), double(rows));
        if (!(height > 0) || !(top < bottom))
            return;
        const std::size_t first = std::size_t(std::floor(top)), last = std::size_t(std::ceil(bottom));
        const double walked = std::max(bottom - top, 1.0);
        edgesFrom[first] += 1;
        edgesFrom[last] -= 1;
        heightsFrom[first] += walked;
        heightsFrom[last] -= walked;
        // Its run across the columns, within the picture.
        const double a = std::clamp(from.x(), 0.0, right), b = std::clamp(to.x(), 0.0, right);
        slanted += std::abs(b - a) * (bottom - top) / height;
    };
    forEachEdge(pixels, edge);
    // Measured on Qt 6.4 at 1280 × 1024: where many edges cross a row, the rasterizer
    // splits the picture into bands down to a row each and walks every edge crossing a band
    // the whole height of the edge, some 4 units of work a row walked; with e edges on a
    // row, about 0.15 + e / 100 of them, up to all, are walked again. An edge also costs some
    // 240 units for each pixel it runs across.
    double steps = 0, edges = 0, heights = 0;
    for (int row = 0; row < rows; ++row) {
        edges += edgesFrom[std::size_t(row)];
        heights += heightsFrom[std::size_t(row)];
        steps += heights * std::min(1.0, 0.15 + edges / 100);
    }
    const double work = 4 * steps + 240 * slanted;
    return std::isfinite(work) ? work : std::numeric_limits<double>::infinity();
}

double scanConversionWork(const QPainterPath &pixels, QSize picture, double enough)
{
    const int rows = picture.height(), columns = picture.width();
    if (rows <= 0 || columns <= 0)
        return 0;
    // The edges that cover a row's centre, in the order of the path, each with the rows it
    // covers; level ones cover none.
    // x is where the edge crosses the centre of the row the count has come to.
    struct Edge {
        double x, step;
        int first, last;
    };
    std::vector<Edge> edges;
    auto edge = [&](QPointF from, QPointF to) {
        if (from.y() > to.y())
            std::swap(from, to);
        if (!std::isfinite(from.x()) || !std::isfinite(to.x()) || !(from.y() < to.y()))
            return;
        const double first = std::max(std::ceil(from.y() - 0.5), 0.0);
        const double last = std::min(std::ceil(to.y() - 0.5) - 1, double(rows - 1));
        if (first <= last) {
            const double step = (to.x() - from.x()) / (to.y() - from.y());
            edges.push_back({from.x() + step * (first + 0.5 - from.y()), step, int(first), int(last)});
        }
    };
    forEachEdge(pixels, edge);
    // A shape of a few edges is scanned with a list of them.
    if (edges.size() <= 32)
        return 0;
    // The edges by the row they start on, each row's in the order of the path.
    std::vector<std::size_t> startsAt(std::size_t(rows) + 1, 0);
    for (const Edge &e : edges)
        ++startsAt[std::size_t(e.first) + 1];
    for (std::size_t r = 1; r <= std::size_t(rows); ++r)
        startsAt[r] += startsAt[r - 1];
    std::vector<std::uint32_t> byStart(edges.size());
    {
        std::vector<std::size_t> next(startsAt.begin(), startsAt.end() - 1);
        for (std::size_t i = 0; i < edges.size(); ++i)
            byStart[next[std::size_t(edges[i].first)]++] = std::uint32_t(i);
    }
    // Row by row, the columns where the edges on it cross it go into a search tree, in the
    // order of the edges, the way the scan converter sorts them: a column met again costs the
    // steps down to it, a new one the steps down to where it goes, one more than its deeper
    // neighbour already in the tree.
    SmallNumberSet inTree(columns);
    // depth[c]: how many steps below the tree's root column c lies, while it is in the tree.
    std::vector<int> depth(std::size_t(columns) + 1, 0);
    std::vector<int> placed;
    std::vector<std::uint32_t> active, merged;
    double steps = 0, crossings = 0;
    // Measured on Qt 6.4: a step down the tree takes 2 to 4.5 ns, and a crossing's own
    // charge pays for the first TreeStepsPaid of them, all that a shape of edges in no
    // order needs.
    auto work = [&] { return TreeStepWork * std::max(0.0, steps - TreeStepsPaid * crossings); };
    for (int row = 0; row < rows && !(work() > enough); ++row) {
        const auto begin = byStart.begin() + std::ptrdiff_t(startsAt[std::size_t(row)]);
        const auto end = byStart.begin() + std::ptrdiff_t(startsAt[std::size_t(row) + 1]);
        if (begin != end) {
            merged.clear();
            std::merge(active.begin(), active.end(), begin, end, std::back_inserter(merged));
            std::swap(active, merged);
        }
        if (active.empty())
            continue;
        // Each row's tree starts from a column 0 of no edge.
        inTree.insert(0);
        depth[0] = 0;
        placed.push_back(0);
        for (const std::uint32_t i : active) {
            Edge &e = edges[i];
            const double x = e.x;
            e.x += e.step;
            const int column = int(std::clamp(std::floor(x + 0.5), 0.0, double(columns)));
            if (inTree.contains(column)) {
                steps += depth[std::size_t(column)] + 1;
                continue;
            } else {
                const int left = column > 0 ? inTree.below(column) : -1;
                const int right = inTree.above(column);
                const int deeper =
                    std::max(left < 0 ? -1 : depth[std::size_t(left)], right < 0 ? -1 : depth[std::size_t(right)]);
                depth[std::size_t(column)] = deeper + 1;
                steps += deeper + 1;
            }
            inTree.insert(column);
            placed.push_back(column);
        }
        crossings += double(active.size());
        inTree.clear(placed);
        placed.clear();
        std::erase_if(active, [&](std::uint32_t i) { return edges[i].last == row; });
    }
    const double total = work();
    return std::isfinite(total) ? total : std::numeric_limits<double>::infinity();
}

double booleanWork(const QPainterPath &a, const QPainterPath &b, double enough)
{
    struct Segment {
        QPointF from, to;
        double left, right, top, bottom;
    };
    std::vector<Segment> segments;
    auto add = [&](const QPainterPath &path) {
        forEachEdge(path, [&](QPointF from, QPointF to) {
            if (from != to)
                segments.push_back({from, to, std::min(from.x(), to.x()), std::max(from.x(), to.x()),
                                    std::min(from.y(), to.y()), std::max(from.y(), to.y())});
        });
    };
    add(a);
    add(b);
    std::sort(segments.begin(), segments.end(), [](const Segment &s, const Segment &t) { return s.left < t.left; });
    auto side = [](QPointF o, QPointF p, QPointF q) {
        const double cross = (p.x() - o.x()) * (q.y() - o.y()) - (p.y() - o.y()) * (q.x() - o.x());
        return cross > 0 ? 1 : cross < 0 ? -1 : 0;
    };
    // Sweeping from the left, each segment is tried against those still reaching it whose
    // rows it shares: every such try is counted, and every crossing found.
    double tries = 0, crossings = 0;
    auto work = [&] { return SegmentTryWork * tries + BooleanCrossingWork * crossings * crossings; };
    std::vector<std::size_t> reaching;
    for (std::size_t i = 0; i < segments.size() && !(work() > enough); ++i) {
        const Segment &s = segments[i];
        std::erase_if(reaching, [&](std::size_t j) { return segments[j].right < s.left; });
        tries += double(reaching.size());
        for (const std::size_t j : reaching) {
            const Segment &t = segments[j];
            if (t.bottom < s.top || t.top > s.bottom || s.from == t.to || s.to == t.from || s.from == t.from
                || s.to == t.to)
                continue;
            if (side(s.from, s.to, t.from) * side(s.from, s.to, t.to) < 0
                && side(t.from, t.to, s.from) * side(t.from, t.to, s.to) < 0)
                crossings += 1;
        }
        reaching.push_back(i);
    }
    const double total = work();
    return std::isfinite(total) ? total : std::numeric_limits<double>::infinity();
}

void clipToWindow(const QPainterPath &pixels, const QRectF &window, QPainterPath &fill, QPainterPath &stroke)
{
    fill = QPainterPath();
    stroke = QPainterPath();
    for (const QPolygonF &polygon : pixels.toSubpathPolygons()) {
        if (polygon.size() < 2)
            continue;
        const QPolygonF area = clipPolygon(polygon, window);
        if (area.size() >= 3) {
            fill.addPolygon(area);
            fill.closeSubpath();
        }
        if (polygon.isClosed()) {
            if (area.size() >= 3) {
                stroke.addPolygon(area);
                stroke.closeSubpath();
            }
            continue;
        }
        for (qsizetype i = 1; i < polygon.size(); ++i) {
            QPointF a = polygon[i - 1], b = polygon[i];
            if (!clipSegment(a, b, window))
                continue;
            if (stroke.elementCount() == 0 || stroke.currentPosition() != a)
                stroke.moveTo(a);
            stroke.lineTo(b);
        }
    }
}

QList<StrokePiece> strokePieces(const QPainterPath &stroke)
{
    constexpr double TallestTurn = 256;
    constexpr double Tallest = 1024;
    QList<StrokePiece> pieces;
    for (const QPolygonF &corners : stroke.toSubpathPolygons()) {
        if (corners.isEmpty())
            continue;
        // Long steep segments in parts no taller than a piece may be.
        QPolygonF polygon{corners.first()};
        for (qsizetype i = 1; i < corners.size(); ++i) {
            const QPointF a = corners[i - 1], b = corners[i];
            const int parts = int(std::min(std::ceil(std::abs(b.y() - a.y()) / Tallest), 1e6));
            for (int k = 1; k < parts; ++k)
                polygon.append(a + (b - a) * (double(k) / parts));
            polygon.append(b);
        }
        QPainterPath piece(polygon.first());
        double start = 0, along = 0;
        double top = polygon.first().y(), bottom = top;
        int direction = 0;
        for (qsizetype i = 1; i < polygon.size(); ++i) {
            const QPointF a = polygon[i - 1], b = polygon[i];
            const int heading = b.y() > a.y() ? 1 : b.y() < a.y() ? -1 : 0;
            const double newTop = std::min(top, b.y()), newBottom = std::max(bottom, b.y());
            const bool turns = heading != 0 && direction != 0 && heading != direction;
            if ((turns && newBottom - newTop > TallestTurn) || newBottom - newTop > Tallest) {
                pieces.append({piece, start});
                piece = QPainterPath(a);
                start = along;
                top = std::min(a.y(), b.y());
                bottom = std::max(a.y(), b.y());
            } else {
                top = newTop;
                bottom = newBottom;
            }
            if (heading != 0)
                direction = heading;
            piece.lineTo(b);
            along += QLineF(a, b).length();
        }
        pieces.append({piece, start});
    }
    return pieces;
}

} // namespace metafile
