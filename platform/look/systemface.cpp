// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/look/systemface.h"

#include <fontconfig/fontconfig.h>

#include <memory>

namespace {

// Swaps a generic family name in a font for the concrete face fontconfig matches to it. The family
// is looked up in a small table, the matching fontconfig name goes through a match, and the face
// found is put into a copy of the font. Where the name is not generic or a step fails, the font
// comes back unchanged.
struct GenericFamily {
    QLatin1StringView qtName;
    const char *fontconfigName;
};

// The names under which Qt lists fontconfig's generic families.
constexpr GenericFamily GenericFamilies[] = {
    {QLatin1StringView("Sans Serif"), "sans-serif"},
    {QLatin1StringView("Serif"), "serif"},
    {QLatin1StringView("Monospace"), "monospace"},
};

struct PatternDeleter {
    void operator()(FcPattern *pattern) const { FcPatternDestroy(pattern); }
};
using Pattern = std::unique_ptr<FcPattern, PatternDeleter>;

} // namespace

QFont withSystemFace(const QFont &font)
{
    const QString family = font.family();
    const char *generic = nullptr;
    for (const GenericFamily &candidate : GenericFamilies) {
        if (family.compare(candidate.qtName, Qt::CaseInsensitive) == 0)
            generic = candidate.fontconfigName;
    }
    if (!generic)
        return font;
    // The face fontconfig picks first for the generic name, as it does for Qt.
    const Pattern pattern(FcPatternCreate());
    if (!pattern)
        return font;
    FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8 *>(generic));
    // The match expects a pattern already completed by the configuration's rules and then by the
    // defaults, in this order.
    FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());
    FcResult result = FcResultNoMatch;
    const Pattern match(FcFontMatch(nullptr, pattern.get(), &result));
    FcChar8 *face = nullptr;
    if (!match || FcPatternGetString(match.get(), FC_FAMILY, 0, &face) != FcResultMatch || !face)
        return font;
    QFont named(font);
    // The face string belongs to the match pattern, so it is copied into a QString while that
    // pattern is still alive.
    named.setFamily(QString::fromUtf8(reinterpret_cast<const char *>(face)));
    return named;
}
