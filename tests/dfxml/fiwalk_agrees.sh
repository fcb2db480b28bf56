#!/bin/bash
# fiwalk_agrees.sh CATALOGUE LIBRARY SCRATCH: writes the DFXML of images made here with
# mkfs.fat, mtools and dsktrans with quillmark-catalogue --dfxml, with quillmark-library export
# --dfxml of the disk once quillmark-library add has recorded it, and with Debian's fiwalk, and
# compares them file by file (compare_with_fiwalk.py). The images: FAT12, FAT16 and FAT32, a
# 360 KB and a 2.88 MB floppy (each with long names, sub-directories four levels deep, a
# deleted file, a deleted long name, a broken cluster chain), an ImageDisk container of a
# floppy (fiwalk reads the sector image it holds), and a floppy with damaged entries. Skipped
# (77) when fiwalk is missing.
set -eu
catalogue=$1 library=$2 work=$3
here=$(cd "$(dirname "$0")" && pwd)
command -v fiwalk >/dev/null || { echo "fiwalk is not installed (package sleuthkit)"; exit 77; }
export TZ=UTC MTOOLS_SKIP_CHECK=1 LANG=C.UTF-8
rm -rf "$work" && mkdir -p "$work" && cd "$work"

mkdir -p tree/Sub/Deeper tree/Docs
printf 'hello' > tree/HELLO.TXT
head -c 3000 /dev/urandom > 'tree/A long name with spaces.bin'
head -c 70000 /dev/urandom > tree/Sub/MANY.DAT
head -c 1500 /dev/urandom > tree/Sub/BROKEN.BIN
printf 'x' > tree/Sub/Deeper/lower.txt
mkdir -p tree/Sub/Deeper/Deepest/Floor
printf 'at the bottom' > tree/Sub/Deeper/Deepest/Floor/bottom.txt
printf 'née' > "tree/Docs/Ünïcödé & 'quoted'.txt"
: > tree/EMPTY.TXT
printf 'gone' > tree/GONE.TXT
head -c 2000 /dev/urandom > 'tree/Deleted with a long name.doc'
touch -d '1999-12-31 23:59:58' tree/HELLO.TXT

# Points the FAT entry of BROKEN.BIN's first cluster back at itself: its chain loops after one
# cluster.
break_chain() {
  python3 - "$1" <<'END'
import struct, sys
path = sys.argv[1]
disk = bytearray(open(path, 'rb').read())
sector = struct.unpack_from('<H', disk, 11)[0]
fat = struct.unpack_from('<H', disk, 14)[0] * sector
per_fat = struct.unpack_from('<H', disk, 22)[0]
slot = disk.index(b'BROKEN  BIN')
first = struct.unpack_from('<H', disk, slot + 26)[0] | struct.unpack_from('<H', disk, slot + 20)[0] << 16
clusters = (len(disk) // sector) // max(1, disk[13])
if per_fat == 0:  # FAT32
    struct.pack_into('<I', disk, fat + 4 * first, first)
elif clusters < 4085:  # FAT12
    at = fat + first * 3 // 2
    word = struct.unpack_from('<H', disk, at)[0]
    word = (word & 0x000F) | (first << 4) if first % 2 else (word & 0xF000) | first
    struct.pack_into('<H', disk, at, word)
else:  # FAT16
    struct.pack_into('<H', disk, fat + 2 * first, first)
open(path, 'wb').write(disk)
END
}

status=0
# compare NAME IMAGE [RAW]: ours of IMAGE, by the catalogue and by the library's export,
# against fiwalk's of RAW (IMAGE unless given: fiwalk reads no container).
compare() {
  local name=$1 image=$2 raw=${3:-$2}
  "$catalogue" --dfxml "$image" > "$name.ours.xml"
  fiwalk -X "$name.fiwalk.xml" "$raw"
  echo "== $name"
  python3 "$here/compare_with_fiwalk.py" "$name.ours.xml" "$name.fiwalk.xml" || status=1
  # The library's export reads the recorded disk's image again, where it was read from.
  QM4_LIBRARY=$work/library.sqlite "$library" add "$image" || true
  QM4_LIBRARY=$work/library.sqlite "$library" export --dfxml -o "$name.export.xml" "$work/$image" ||
    { echo "$name: export --dfxml exited $?"; status=1; }
  echo "== $name, exported from the library"
  python3 "$here/compare_with_fiwalk.py" "$name.export.xml" "$name.fiwalk.xml" || status=1
}

for kind in fat12:1440: fat16:16384:-F16 fat32:40000:-F32 fd360:360: fd2880:2880:; do
  IFS=: read -r name kilobytes flags <<<"$kind"
  image=$name.img
  mkfs.fat -C $flags -n "${name^^}" "$image" "$kilobytes" >/dev/null
  mcopy -s -m -i "$image" tree/* ::/
  mdel -i "$image" ::/GONE.TXT '::/Deleted with a long name.doc'
  break_chain "$image"
  compare "$name" "$image"
done

# The same floppy in a copier's container: ours reads the container, fiwalk the sector image
# it holds.
dsktrans -itype raw -otype imd fat12.img fat12.imd >/dev/null 2>&1
compare imd fat12.imd fat12.img

# Damaged entries: a file whose first cluster lies beyond the disk, a directory whose does
# too, a long name whose checksum matches no entry (left beside a file of its own), and a
# file whose size runs past the end of its chain.
mkfs.fat -C -n DAMAGED damaged.img 1440 >/dev/null
mcopy -m -i damaged.img tree/HELLO.TXT ::/BEYOND.TXT
mmd -i damaged.img ::/LOSTDIR
mcopy -m -i damaged.img tree/Sub/Deeper/lower.txt ::/LOSTDIR/INSIDE.TXT
mcopy -m -i damaged.img 'tree/A long name with spaces.bin' '::/Orphaned long name.bin'
mcopy -m -i damaged.img tree/Sub/MANY.DAT ::/SHORT.DAT
python3 - damaged.img <<'END'
import struct, sys
path = sys.argv[1]
disk = bytearray(open(path, 'rb').read())
def slot(name):
    return disk.index(name)
for name in (b'BEYOND  TXT', b'LOSTDIR    '):
    struct.pack_into('<H', disk, slot(name) + 26, 0xFF0)
# The long name's checksum byte no longer matches its short entry.
at = slot(b'ORPHAN~1BIN') - 32
disk[at + 13] ^= 0x5A
# The size of SHORT.DAT grows past its clusters.
struct.pack_into('<I', disk, slot(b'SHORT   DAT') + 28, 200000)
open(path, 'wb').write(disk)
END
compare damaged damaged.img
exit $status
