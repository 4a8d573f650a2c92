// SPDX-License-Identifier: GPL-3.0-or-later
// The WMF player on whatever bytes a file of that kind may hold.
#include "metafilefuzz.h"

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    metafilefuzz::startGui(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    return metafilefuzz::check(data, size, metafile::Format::Wmf);
}
