#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Every source file names its licence in an SPDX line near its top, and that licence is
the one the package's copyright file gives for it; LICENSE holds the GPL's text.

    licence.py SOURCE_DIR
"""

import fnmatch
import os
import re
import sys

# What counts as source: code, build files, scripts, tests and the data files we write.
SOURCE_SUFFIXES = ('.cpp', '.h', '.py', '.sh', '.cmake', '.txt', '.qrc', '.desktop', '.xml', '.svg', '.supp', '.1')
SOURCE_NAMES = ('Makefile', 'CMakeLists.txt')
SCRIPT_DIRS = ('scripts', '.ci')
# Build trees and what git keeps for itself are not ours to read.
SKIPPED_DIRS = re.compile(r'^(\.git|build.*)$')
SPDX = re.compile(r'SPDX-License-Identifier:\s*(\S+)')


def source_files(root):
    for folder, dirs, files in os.walk(root):
        relative_folder = os.path.relpath(folder, root)
        dirs[:] = [d for d in dirs if not (relative_folder == '.' and SKIPPED_DIRS.match(d))]
        for name in files:
            path = os.path.normpath(os.path.join(relative_folder, name))
            top = path.split(os.sep)[0]
            if name.endswith(SOURCE_SUFFIXES) or name in SOURCE_NAMES or (top in SCRIPT_DIRS and '.' not in name):
                yield path


def copyright_licences(path):
    """The Files paragraphs of a machine-readable copyright file, in order: (patterns, licence)."""
    paragraphs = []
    with open(path, encoding='utf-8') as text:
        for block in text.read().split('\n\n'):
            fields = dict(re.findall(r'^(Files|License):[ \t]*(.*)$', block, re.M))
            if 'Files' in fields and 'License' in fields:
                paragraphs.append((fields['Files'].split(), fields['License'].strip()))
    return paragraphs


def licence_for(path, paragraphs):
    # The last paragraph whose pattern matches wins, as the format says.
    found = None
    for patterns, licence in paragraphs:
        if any(fnmatch.fnmatchcase(path, pattern) for pattern in patterns):
            found = licence
    return found


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    root = sys.argv[1]
    problems = []

    with open(os.path.join(root, 'LICENSE'), encoding='utf-8') as licence:
        head = licence.read(400)
    if 'GNU GENERAL PUBLIC LICENSE' not in head or 'Version 3' not in head:
        problems.append('LICENSE is not the GNU GPL version 3')

    copyright_file = os.path.join(root, 'data', 'copyright')
    with open(copyright_file, encoding='utf-8') as text:
        if not text.readline().startswith('Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/'):
            problems.append('data/copyright is not in the machine-readable format')
    paragraphs = copyright_licences(copyright_file)
    if licence_for('app/main.cpp', paragraphs) != 'GPL-3.0-or-later':
        problems.append('data/copyright does not give GPL-3.0-or-later for the program')

    checked = 0
    for path in sorted(source_files(root)):
        checked += 1
        with open(os.path.join(root, path), encoding='utf-8', errors='replace') as text:
            top = ''.join(text.readline() for _ in range(3))
        match = SPDX.search(top)
        if not match:
            problems.append('%s: no SPDX line at its top' % path)
            continue
        expected = licence_for(path, paragraphs)
        if match.group(1) != expected:
            problems.append('%s: SPDX says %s, data/copyright says %s' % (path, match.group(1), expected))
    if checked < 50:
        problems.append('only %d source files found under %s' % (checked, root))

    for problem in problems:
        print('FAIL:', problem)
    print('%d source files checked' % checked)
    return 1 if problems else 0


if __name__ == '__main__':
    sys.exit(main())
