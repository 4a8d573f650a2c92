// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QIcon>
#include <QIconEngine>
#include <QList>
#include <QString>

// An icon made of square PNG pictures in a few sizes, each read when it is first asked
// for. The pictures are read as PNG by name, with no sniffing of their format, so that no
// image-format plugin is loaded for them.
class PngIconEngine final : public QIconEngine
{
public:
    // pathPattern holds %1 where the size in pixels goes (":/icons/app-%1.png"); sizes are
    // given smallest first.
    PngIconEngine(QString pathPattern, QList<int> sizes);

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override;
    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override;
    QSize actualSize(const QSize &size, QIcon::Mode mode, QIcon::State state) override;
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override;
    bool isNull() override { return m_sizes.isEmpty(); }
    QString key() const override { return QStringLiteral("PngIconEngine"); }
    QIconEngine *clone() const override { return new PngIconEngine(*this); }

private:
    // The smallest picture at least as large as the request, else the largest.
    int bestSizeFor(const QSize &size) const;
    const QIcon &loaded(int size);

    QString m_pathPattern;
    QList<int> m_sizes;
    QList<int> m_read;
    QIcon m_pictures;
};
