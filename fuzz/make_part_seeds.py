#!/usr/bin/env python3
"""Writes the seeds of the xlsx_parts and ods_parts targets: the XML parts of the linked-data
fixtures, in the order the targets name them, joined by NUL bytes."""
import pathlib
import zipfile

HERE = pathlib.Path(__file__).resolve().parent
PARTS = {
    "xlsx": ["_rels/.rels", "xl/workbook.xml", "xl/_rels/workbook.xml.rels",
             "xl/sharedStrings.xml", "xl/styles.xml", "xl/worksheets/sheet1.xml",
             "xl/worksheets/sheet2.xml", "xl/theme/theme1.xml"],
    "ods": ["mimetype", "content.xml", "styles.xml"],
}

for kind, names in PARTS.items():
    for source in sorted((HERE / "corpus" / kind).glob("*." + kind)):
        with zipfile.ZipFile(source) as archive:
            present = set(archive.namelist())
            parts = [archive.read(n) if n in present else b"" for n in names]
        while parts and not parts[-1]:
            parts.pop()
        target = HERE / "corpus" / (kind + "_parts") / source.stem
        target.parent.mkdir(exist_ok=True)
        target.write_bytes(b"\0".join(parts))
        print(target.relative_to(HERE), len(parts), "parts")
