// SPDX-License-Identifier: GPL-3.0-or-later
// What the program's side may include of the picture reading: its face.
#include "pictures/metafile/metafile.h"
#include "pictures/pictureloader.h"
