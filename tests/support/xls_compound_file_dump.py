#!/usr/bin/python3
"""Reads a compound file with olefile (strict: any defect is an error) and
prints its structure as JSON; each stream's bytes go to OUTDIR/<n>.bin.

Usage: xls_compound_file_dump.py FILE OUTDIR
Exit 0 with JSON on stdout; exit 1 with olefile's complaint on stderr.
"""
import json
import os
import sys

import olefile


def main(path, outdir):
    ole = olefile.OleFileIO(path, raise_defects=olefile.DEFECT_INCORRECT)
    streams = []
    for n, parts in enumerate(ole.listdir(streams=True, storages=False)):
        name = "/".join(parts)
        data = ole.openstream(parts).read()
        out = os.path.join(outdir, "%d.bin" % n)
        with open(out, "wb") as f:
            f.write(data)
        streams.append({"name": name, "size": ole.get_size(parts), "file": out})
    entries = []
    for e in ole.direntries:
        if e is None:
            continue
        entries.append({"sid": e.sid, "name": e.name, "type": e.entry_type,
                        "colour": e.color, "left": e.sid_left, "right": e.sid_right,
                        "child": e.sid_child, "start": e.isectStart, "size": e.size})
    out = {
        "streams": streams,
        "entries": entries,
        "num_fat_sectors": ole.num_fat_sectors,
        "num_difat_sectors": ole.num_difat_sectors,
        "first_difat_sector": ole.first_difat_sector,
        "first_dir_sector": ole.first_dir_sector,
        "mini_stream_cutoff": ole.mini_stream_cutoff_size,
        "sector_size": ole.sector_size,
        "dll_version": ole.dll_version,
        "fat_head": [int(x) for x in ole.fat[:256]],
    }
    ole.close()
    json.dump(out, sys.stdout)
    return 0


if __name__ == "__main__":
    try:
        sys.exit(main(sys.argv[1], sys.argv[2]))
    except Exception as e:
        print("%s: %s" % (type(e).__name__, e), file=sys.stderr)
        sys.exit(1)
