#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""scripts/install-deps decides what is missing and which package an @name is from dpkg's and
apt's answers. Here dpkg-query, apt-cache, apt-get, id and sudo are stand-ins that answer
from a table of package states, and each case checks what install-deps asked apt to install.

    installdeps.py SOURCE_DIR
"""

import json
import os
import shlex
import subprocess
import sys
import tempfile
import unittest

SOURCE_DIR = None

# What apt's lists say each release's weston and clang depend on, as apt-cache depends prints.
RELEASES = {
    'bookworm': {'weston': ['libweston-10-0', 'libwayland-server0'], 'clang': ['clang-14']},
    'trixie': {'weston': ['libweston-14-0', 'libwayland-server0'], 'clang': ['clang-19']},
}



def names(*purposes):
    """What install-deps --names prints for the purposes: its own lists, read once here."""
    printed = subprocess.run([os.path.join(SOURCE_DIR, 'scripts', 'install-deps'), '--names'] + list(purposes),
                             capture_output=True, text=True, check=True).stdout.split()
    return [name for name in printed if not name.startswith('@')]


def first_of_each(items):
    return [item.split('|')[0] for item in items]


INSTALLED = 'install ok installed'


# dpkg-query and apt-cache, called for every name, are shell stand-ins reading one file a field.
DPKG_QUERY = r"""#!/bin/sh
# dpkg-query -W -f=FORMAT PACKAGE
record=@DIR@/dpkg/$3
[ -d "$record" ] || { echo "dpkg-query: no packages found matching $3" >&2; exit 1; }
case ${2#-f=} in
*Status-Status*) cat "$record/status" ;;
*Status-Want*) cat "$record/want" ;;
*Depends*) cat "$record/depends"; echo ;;
*) exit 2 ;;
esac
"""
APT_CACHE = r"""#!/bin/sh
# apt-cache depends PACKAGE, apt-cache show --no-all-versions PACKAGE: what the lists say,
# fetched or not yet
lists=@DIR@/lists-before
[ -e @LOG@.updated ] && lists=@DIR@/lists-after
case $1 in show) package=$3 ;; *) package=$2 ;; esac
[ -f "$lists/$package" ] || { echo "E: No packages found" >&2; exit 100; }
if [ "$1" = show ]; then
    echo "Package: $package"
    exit 0
fi
echo "$package"
sed 's/^/  Depends: /' "$lists/$package"
"""


def write_world(folder, state):
    """The stand-ins' files: dpkg's records, and the lists before and after apt-get update."""
    for name, record in state['dpkg'].items():
        os.makedirs(os.path.join(folder, 'dpkg', name))
        want, _, status = record['status'].split()
        for field, value in (('status', status), ('want', want), ('depends', record.get('depends', ''))):
            with open(os.path.join(folder, 'dpkg', name, field), 'w', encoding='utf-8') as out:
                out.write(value)
    for which, names in (('lists-before', state['lists'] if state['lists_fresh'] else []),
                         ('lists-after', state['lists'])):
        os.makedirs(os.path.join(folder, which))
        for name in names:
            with open(os.path.join(folder, which, name), 'w', encoding='utf-8') as out:
                out.writelines(d + '\n' for d in RELEASES[state['release']].get(name, []))


def fake_tool(name, argv, world, log):
    """Answers a call of apt-get or sudo as the real tool would for the packages of world."""
    with open(log, 'a', encoding='utf-8') as out:
        out.write(json.dumps([name] + argv) + '\n')
    dpkg = world['dpkg']
    updated = os.path.exists(log + '.updated')
    known = set(world['lists']) if (updated or world['lists_fresh']) else set()
    if name == 'sudo':
        return subprocess.call(argv)
    if name == 'apt-get':
        if 'update' in argv:
            open(log + '.updated', 'w').close()
            return 0
        dependencies = argv[argv.index('satisfy') + 1:]
        for dependency in dependencies:
            offered = [p for p in dependency.split(' | ') if p in known]
            if not offered or all(dpkg.get(p, {}).get('status', '').startswith('hold') for p in offered):
                print(f'E: Unable to satisfy {dependency}', file=sys.stderr)
                return 100
        return 0
    return 127


def world(release='bookworm', installed=(), records=None, lists_fresh=True, extra_lists=(), unknown=(), uid=1000):
    """dpkg's database: the installed names, then records that override them by name."""
    dpkg = {name: {'status': INSTALLED} for name in installed}
    dpkg.update(records or {})
    lists = {p for item in names('run', 'package', 'test', 'fuzz', 'bench', 'format') for p in item.split('|')}
    for versions in RELEASES[release].values():
        lists.update(versions)
    lists.update({'libweston-10-dev', 'libweston-14-dev', 'libclang-rt-14-dev', 'libclang-common-14-dev',
                  'libclang-rt-19-dev'})
    lists.update(extra_lists)
    lists.difference_update(unknown)
    if release == 'trixie':
        lists.discard('libclang-common-14-dev')
    return {'release': release, 'dpkg': dpkg, 'lists': sorted(lists), 'lists_fresh': lists_fresh, 'uid': uid}


def without(items, *removed):
    return [n for n in items if n not in removed]


def make_cases():
    """The cases, over what install-deps itself names: run's packages, and the test tools
    besides weston, whose state each case sets."""
    run = first_of_each(names('run'))
    test_tools = [n for n in first_of_each(names('test')) if n not in run and n != 'weston']
    return [
        # name, purposes, world, exit status, what apt is asked to satisfy (None: apt installs nothing),
        # whether the lists are fetched, what stderr says
        ('a new machine: nothing installed, no lists yet', ['test'],
         world(lists_fresh=False),
         0, run + ['dpkg-dev', 'file', 'xvfb', 'weston', 'libweston-10-dev', 'pkgconf | pkg-config',
                   'libreoffice-draw-nogui | libreoffice-draw'], True, ''),
        ('after make run, weston known only as a name that libwayland-server0 breaks', ['test'],
         world(installed=run, records={'weston': {'status': 'unknown ok not-installed'}}),
         0, ['weston', 'libweston-10-dev', 'python3-pyatspi'], False, ''),
        ('weston removed, its old record naming libweston-9-0', ['test'],
         world(installed=run + test_tools,
               records={'weston': {'status': 'deinstall ok config-files', 'depends': 'libweston-9-0 (= 9.0.0-4)'}}),
         0, ['weston', 'libweston-10-dev'], False, ''),
        ('weston purged: dpkg knows nothing of it', ['test'],
         world(installed=run + test_tools),
         0, ['weston', 'libweston-10-dev'], False, ''),
        ('weston selected for install but not installed', ['test'],
         world(installed=run + test_tools, records={'weston': {'status': 'install ok not-installed'}}),
         0, ['weston', 'libweston-10-dev'], False, ''),
        ('weston held while not installed: named with the way to release it', ['test'],
         world(installed=run + test_tools, records={'weston': {'status': 'hold ok not-installed'}}),
         1, None, False, "held so that apt installs none of them: weston\ninstall-deps: 'sudo apt-mark unhold weston'"),
        ('weston held while installed counts as installed; its headers follow its own version', ['test'],
         world(release='trixie', installed=run + test_tools,
               records={'weston': {'status': 'hold ok installed', 'depends': 'libc6 (>= 2.38), libweston-13-0 (= 13.0.0-4)'}},
               extra_lists=['libweston-13-dev']),
         0, ['libweston-13-dev'], False, ''),
        ('Debian 13: weston 14 not installed yet', ['test'],
         world(release='trixie', installed=run + test_tools),
         0, ['weston', 'libweston-14-dev'], False, ''),
        ('clang removed: the runtime of the clang apt would install', ['fuzz'],
         world(installed=run + ['clang-14', 'libclang-common-14-dev']),
         0, ['clang', 'libclang-rt-14-dev'], False, ''),
        ('clang selected but not installed, Debian 13', ['fuzz'],
         world(release='trixie', installed=run, records={'clang': {'status': 'install ok not-installed'}}),
         0, ['clang', 'libclang-rt-19-dev'], False, ''),
        ('clang installed with libclang-common-14-dev, which holds no runtime where libclang-rt-14-dev exists',
         ['fuzz'],
         world(installed=run + ['libclang-common-14-dev'],
               records={'clang': {'status': INSTALLED, 'depends': 'clang-14 (>= 14~)'}}),
         0, ['libclang-rt-14-dev'], False, ''),
        ('a release without libclang-rt-14-dev: the all-in-one libclang-common-14-dev', ['fuzz'],
         world(installed=run, unknown=['libclang-rt-14-dev']),
         0, ['clang', 'libclang-common-14-dev'], False, ''),
        ('clang and its runtime installed: nothing to do', ['fuzz'],
         world(installed=run + ['libclang-common-14-dev', 'libclang-rt-14-dev'],
               records={'clang': {'status': INSTALLED, 'depends': 'clang-14 (>= 14~)'}}),
         0, None, False, ''),
        ('the other alternative, pkg-config, installed', ['test'],
         world(installed=without(run + test_tools, 'pkgconf') + ['pkg-config', 'weston', 'libweston-10-dev'],
               records={'weston': {'status': INSTALLED, 'depends': 'libweston-10-0 (= 10.0.1-1)'}}),
         0, None, False, ''),
        ('lists that know no weston even when fetched anew', ['test'],
         world(installed=run + test_tools, lists_fresh=False, unknown=['weston']),
         1, None, True, 'do not say which package @weston-dev is'),
        ('a purpose that does not exist', ['tests'],
         world(), 2, None, False, "unknown purpose 'tests'"),
        ('missing packages, not root and no sudo', ['run'],
         world(installed=without(run, 'cmake')), 1, None, False, 'missing and I am not root: cmake'),
    ]


class InstallDeps(unittest.TestCase):
    def run_script(self, purposes, state, no_sudo=False):
        folder = tempfile.TemporaryDirectory(prefix='tavrin-installdeps-')
        self.addCleanup(folder.cleanup)
        bin_dir = os.path.join(folder.name, 'bin')
        os.mkdir(bin_dir)
        world_file = os.path.join(folder.name, 'world.json')
        log = os.path.join(folder.name, 'calls.log')
        with open(world_file, 'w', encoding='utf-8') as out:
            json.dump(state, out)
        write_world(folder.name, state)
        for tool, text in (('dpkg-query', DPKG_QUERY), ('apt-cache', APT_CACHE), ('id', '#!/bin/sh\necho %d\n' % state['uid'])):
            path = os.path.join(bin_dir, tool)
            with open(path, 'w', encoding='utf-8') as out:
                out.write(text.replace('@DIR@', shlex.quote(folder.name)).replace('@LOG@', shlex.quote(log)))
            os.chmod(path, 0o755)
        for tool in ['apt-get'] + ([] if no_sudo else ['sudo']):
            path = os.path.join(bin_dir, tool)
            with open(path, 'w', encoding='utf-8') as out:
                out.write('#!/bin/sh\nexec %s -I -S %s --fake %s %s %s "$@"\n' % (
                    shlex.quote(sys.executable), shlex.quote(os.path.abspath(__file__)), tool,
                    shlex.quote(world_file), shlex.quote(log)))
            os.chmod(path, 0o755)
        # Only the stand-ins and the shell's basic tools: no real dpkg, apt or sudo.
        basics = os.path.join(folder.name, 'basics')
        os.mkdir(basics)
        for tool in ['sh', 'sed', 'tr', 'head', 'cat', 'sleep', 'grep']:
            real = subprocess.run(['sh', '-c', f'command -v {tool}'], capture_output=True, text=True).stdout.strip()
            if real.startswith('/'):
                os.symlink(real, os.path.join(basics, tool))
        env = {'PATH': bin_dir + ':' + basics, 'LANG': 'C.UTF-8'}
        result = subprocess.run([os.path.join(SOURCE_DIR, 'scripts', 'install-deps')] + purposes,
                                env=env, capture_output=True, text=True, timeout=60)
        calls = []
        if os.path.exists(log):
            with open(log, encoding='utf-8') as lines:
                calls = [json.loads(line) for line in lines]
        return result, calls

    def test_resolution(self):
        for name, purposes, state, status, satisfied, updates, message in make_cases():
            with self.subTest(name):
                result, calls = self.run_script(purposes, state, no_sudo='no sudo' in name)
                self.assertEqual(result.returncode, status, result.stderr)
                self.assertIn(message, result.stderr)
                apt = [c for c in calls if c[0] == 'apt-get']
                installs = [c for c in apt if 'satisfy' in c and '-s' not in c]
                self.assertEqual(any('update' in c for c in apt), updates, apt)
                if satisfied is None:
                    self.assertEqual(installs, [], result.stdout)
                    continue
                self.assertEqual(len(installs), 1, result.stdout + result.stderr)
                asked = installs[0][installs[0].index('satisfy') + 1:]
                for dependency in satisfied:
                    self.assertIn(dependency, asked)
                # Only the missing are asked for, each once, and as an ordinary user through sudo.
                already = {n for n, r in state['dpkg'].items() if r['status'].endswith(' installed')}
                self.assertFalse(already & set(asked), asked)
                self.assertEqual(len(asked), len(set(asked)), asked)
                self.assertIn(['sudo', 'apt-get'], [c[:2] for c in calls if c[0] == 'sudo'])
                self.assertIn('--no-install-recommends', installs[0])


if __name__ == '__main__':
    if len(sys.argv) > 1 and sys.argv[1] == '--fake':
        tool, world_file, log = sys.argv[2:5]
        with open(world_file, encoding='utf-8') as text:
            sys.exit(fake_tool(tool, sys.argv[5:], json.load(text), log))
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    SOURCE_DIR = sys.argv.pop(1)
    unittest.main(verbosity=2)
