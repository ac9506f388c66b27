#!/usr/bin/python3
"""Reads a workbook with xlrd and olefile and prints what they read as JSON.

Usage: xls_dump.py [--as-declared] WORKBOOK
Cell text is decoded as code page 1252, or with --as-declared as the
workbook's own CODEPAGE record says (as a reader in any locale would).
Exit 0 with JSON on stdout; exit 1 with the reader's complaint on stderr.
"""
import json
import sys

import olefile
import xlrd


def cell_json(sheet, r, c):
    cell = sheet.cell(r, c)
    kind = {xlrd.XL_CELL_EMPTY: "empty", xlrd.XL_CELL_TEXT: "text",
            xlrd.XL_CELL_NUMBER: "number", xlrd.XL_CELL_BLANK: "blank",
            xlrd.XL_CELL_BOOLEAN: "bool", xlrd.XL_CELL_ERROR: "error",
            xlrd.XL_CELL_DATE: "date"}.get(cell.ctype, str(cell.ctype))
    return {"row": r, "col": c, "type": kind, "value": cell.value, "xf": cell.xf_index}


def place_name(r, c):
    letters = ""
    c += 1
    while c:
        c, rest = divmod(c - 1, 26)
        letters = chr(ord("A") + rest) + letters
    return "%s%d" % (letters, r + 1)


def range_name(m):
    rlo, rhi, clo, chi = m
    return place_name(rlo, clo) + ":" + place_name(rhi - 1, chi - 1)


def merge_faults(sheet):
    """What a spreadsheet program would hide or refuse: a non-empty cell under
    a merged range other than at its first place, two ranges sharing a place."""
    faults = []
    taken = {}
    for m in map(tuple, sheet.merged_cells):
        rlo, rhi, clo, chi = m
        places = [(r, c) for r in range(rlo, rhi) for c in range(clo, chi)]
        for other in sorted({taken[p] for p in places if p in taken}):
            faults.append("%s overlaps %s" % (range_name(m), range_name(other)))
        taken.update((p, m) for p in places)
        for r, c in places[1:]:
            if r >= sheet.nrows or c >= sheet.row_len(r):
                continue
            kind, value = sheet.cell_type(r, c), sheet.cell_value(r, c)
            if kind == xlrd.XL_CELL_NUMBER or (kind == xlrd.XL_CELL_TEXT and value != ""):
                faults.append("%s holds %r under %s" % (place_name(r, c), value, range_name(m)))
    return faults


def sheet_json(book, sheet):
    cells = []
    for r in range(sheet.nrows):
        for c in range(sheet.row_len(r)):
            if sheet.cell_type(r, c) != xlrd.XL_CELL_EMPTY:
                cells.append(cell_json(sheet, r, c))
    cols = {str(c): {"width": info.width, "xf": info.xf_index, "hidden": info.hidden}
            for c, info in sorted(sheet.colinfo_map.items())}
    rows = {str(r): {"height": info.height, "custom": bool(info.has_default_height == 0)}
            for r, info in sorted(sheet.rowinfo_map.items())}
    return {
        "name": sheet.name,
        "nrows": sheet.nrows,
        "ncols": sheet.ncols,
        "cells": cells,
        "merged": [list(m) for m in sheet.merged_cells],  # rlo, rhi, clo, chi (hi exclusive)
        "merge_faults": merge_faults(sheet),
        "cols": cols,
        "rows": rows,
        "selected": bool(sheet.sheet_selected),
        "visible": sheet.sheet_visible,
    }


def xf_json(xf):
    a, b = xf.alignment, xf.border
    return {
        "font": xf.font_index,
        "format": xf.format_key,
        "parent": xf.parent_style_index,
        "is_style": bool(xf.is_style),
        "hor_align": a.hor_align, "vert_align": a.vert_align,
        "wrap": a.text_wrapped, "rotation": a.rotation,
        "border": {"left": b.left_line_style, "right": b.right_line_style,
                   "top": b.top_line_style, "bottom": b.bottom_line_style,
                   "left_colour": b.left_colour_index, "right_colour": b.right_colour_index,
                   "top_colour": b.top_colour_index, "bottom_colour": b.bottom_colour_index},
    }


def font_json(f):
    return {"name": f.name, "height": f.height, "weight": f.weight, "bold": bool(f.bold),
            "italic": bool(f.italic), "underline": f.underline_type,
            "colour": f.colour_index, "charset": f.character_set, "family": f.family}


def metadata_json(ole):
    out = {}
    meta = ole.get_metadata()
    for attr in meta.SUMMARY_ATTRIBS + meta.DOCSUM_ATTRIBS:
        value = getattr(meta, attr, None)
        if value is None:
            continue
        if isinstance(value, bytes):
            value = value.decode("cp1252", "replace")
        elif not isinstance(value, (int, float, str, bool)):
            value = str(value)
        out[attr] = value
    return out


def main(path, as_declared=False):
    ole = olefile.OleFileIO(path)
    streams = ["/".join(s) for s in ole.listdir(streams=True, storages=False)]
    sizes = {s: ole.get_size(s) for s in streams}
    meta = metadata_json(ole)
    ole.close()

    book = xlrd.open_workbook(path, formatting_info=True,
                              encoding_override=None if as_declared else "cp1252",
                              logfile=sys.stderr)
    out = {
        "biff_version": book.biff_version,
        "codepage": book.codepage,
        "streams": streams,
        "stream_sizes": sizes,
        "metadata": meta,
        "fonts": [font_json(f) for f in book.font_list],
        "xfs": [xf_json(x) for x in book.xf_list],
        "formats": {str(k): v.format_str for k, v in book.format_map.items()},
        "sheets": [sheet_json(book, book.sheet_by_index(i)) for i in range(book.nsheets)],
    }
    json.dump(out, sys.stdout)
    return 0


if __name__ == "__main__":
    try:
        args = sys.argv[1:]
        declared = args[:1] == ["--as-declared"]
        sys.exit(main(args[-1], as_declared=declared))
    except Exception as e:  # the reader's complaint is the test's failure message
        print("%s: %s" % (type(e).__name__, e), file=sys.stderr)
        sys.exit(1)
