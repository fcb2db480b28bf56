#!/usr/bin/env python3
"""compare_with_fiwalk.py OURS FIWALK: compares two DFXML files file by file.

Every file and directory fiwalk lists must be in OURS with the same size, allocation, times and
hashes, and OURS may list nothing fiwalk does not. What fiwalk lists that is no file of the
disk is left out (see docs/dfxml.md): "." and "..", the volume label, its own $MBR, $FAT1,
$FAT2 and $OrphanFiles. A file whose data could not all be read carries an <error> in OURS
and its digests of what could be read; fiwalk gives it none. fiwalk hashes no empty file; we
give it the digests of no bytes."""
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


def main():
    ours, theirs = files(sys.argv[1]), files(sys.argv[2])
    faults = []
    for name in sorted(set(ours) - set(theirs)):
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
            if their['md5'] is not None:
                faults.append(f'{name}: we could not read it all ({our["error"]}), fiwalk could')
            continue
        if their['size'] == '0' and their['md5'] is None:
            continue
        for field in ('md5', 'sha1', 'runs'):
            if our[field] != their[field]:
                faults.append(f'{name}: {field} {our[field]} against fiwalk\'s {their[field]}')
    for fault in faults:
        print(fault)
    print(f'{len(theirs)} files compared, {len(faults)} differences')
    return 1 if faults or not theirs else 0


if __name__ == '__main__':
    sys.exit(main())
