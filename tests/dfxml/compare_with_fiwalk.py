#!/usr/bin/env python3
"""compare_with_fiwalk.py OURS FIWALK: compares two DFXML files file by file.

Every file and directory fiwalk lists must be in OURS with the same size, allocation, times and
hashes, and OURS may list nothing fiwalk does not. What fiwalk lists that is no file of the
disk is left out (see docs/dfxml.md): "." and "..", the volume label, its own $MBR, $FAT1,
$FAT2 and $OrphanFiles. A file whose data could not all be read carries an <error> in OURS
and its digests of what could be read; fiwalk gives it none, or the same digests unmarked, or
(following a chain that loops) digests of a cluster read twice. fiwalk hashes no empty file;
we give it the digests of no bytes. fiwalk leaves out an entry whose first cluster lies beyond
the disk, which we list with its error, and names a file by a piece of a long name whose
checksum matches no entry, which we name by its short name. Each of these is said as
explained; anything else is a difference.""" 
import sys
import xml.etree.ElementTree as ET

NS = '{http://www.forensicswiki.org/wiki/Category:Digital_Forensics_XML}'


def text(node, name):
    found = node.find(NS + name)
    return None if found is None else found.text


def files(path):
    listed = {}
    for node in ET.parse(path).getroot().iter(NS + 'fileobject'):
        name = text(node, 'filename')
        last = name.rsplit('/', 1)[-1]
        if last in ('.', '..') or name.startswith('$') or name.endswith('(Volume Label Entry)'):
            continue
        digests = {d.get('type'): d.text for d in node.iter(NS + 'hashdigest')}
        runs = [(r.get('img_offset'), r.get('len')) for r in node.iter(NS + 'byte_run')]
        times = {t: text(node, t) for t in ('mtime', 'atime', 'crtime')}
        # fiwalk gives whole seconds; the 10 ms of a creation time are ours alone.
        times = {t: v.split('.')[0] if v else v for t, v in times.items()}
        listed[name] = {
            'size': text(node, 'filesize'),
            'alloc': text(node, 'alloc') == '1' and text(node, 'unalloc') != '1',
            'times': times,
            'md5': digests.get('md5'),
            'sha1': digests.get('sha1'),
            'runs': runs,
            'error': text(node, 'error'),
        }
    return listed


def unreadable(entry):
    """An entry of ours of which nothing could be read: its first cluster is beyond the disk."""
    return entry['error'] is not None and not entry['runs']


def looped(runs):
    """fiwalk's runs of a chain that loops: one place read twice."""
    offsets = [offset for offset, _ in runs]
    return len(set(offsets)) < len(offsets)


def main():
    ours, theirs = files(sys.argv[1]), files(sys.argv[2])
    faults, explained = [], []
    # The same data under two names: fiwalk's from a long name whose checksum is wrong.
    for name in sorted(set(theirs) - set(ours)):
        twin = [n for n in set(ours) - set(theirs) if '~' in n.rsplit('/', 1)[-1]
                and ours[n]['runs'] and ours[n]['runs'] == theirs[name]['runs']
                and ours[n]['md5'] == theirs[name]['md5']]
        if twin:
            explained.append(f'{twin[0]}: fiwalk names it {name} after a long name whose checksum is wrong')
            ours[name] = ours.pop(twin[0])
    for name in sorted(set(ours) - set(theirs)):
        if unreadable(ours[name]):
            explained.append(f'{name}: its first cluster lies beyond the disk; fiwalk leaves it out')
        else:
            faults.append(f'{name}: listed by us, not by fiwalk')
    for name, their in sorted(theirs.items()):
        our = ours.get(name)
        if our is None:
            faults.append(f'{name}: listed by fiwalk, not by us')
            continue
        for field in ('size', 'alloc', 'times'):
            if our[field] != their[field]:
                faults.append(f'{name}: {field} {our[field]} against fiwalk\'s {their[field]}')
        if our['error']:
            if their['md5'] is None or (our['md5'], our['sha1']) == (their['md5'], their['sha1']):
                continue
            if looped(their['runs']):
                explained.append(f'{name}: fiwalk reads its looping chain\'s cluster again')
                continue
            faults.append(f'{name}: we could not read it all ({our["error"]}), fiwalk could')
            continue
        if their['size'] == '0' and their['md5'] is None:
            continue
        for field in ('md5', 'sha1', 'runs'):
            if our[field] != their[field]:
                faults.append(f'{name}: {field} {our[field]} against fiwalk\'s {their[field]}')
    for line in explained:
        print('explained:', line)
    for fault in faults:
        print(fault)
    print(f'{len(theirs)} files compared, {len(faults)} differences, {len(explained)} explained')
    return 1 if faults or not theirs else 0


if __name__ == '__main__':
    sys.exit(main())
