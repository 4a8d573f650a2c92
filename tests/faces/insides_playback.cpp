// SPDX-License-Identifier: GPL-3.0-or-later
// Another library's insides, which the program's side must not find.
#include "pictures/metafile/playback.h"
