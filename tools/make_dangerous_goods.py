#!/usr/bin/env python3
"""Builds data/quolt.dangerousgoodstypes from the UN list and the class
segregation table (CSV files, see data/README.md).

usage: tools/make_dangerous_goods.py UN_CSV SEGREGATION_CSV OUT
Where a UN number has several rows, only the first is written: the reader
keeps the first entry of a UN number anyway.
"""
import csv
import sys


def esc(text):
    return text.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;")


def main(un_csv, seg_csv, out):
    lines = [
        '<?xml version="1.0" encoding="UTF-8"?>',
        '<quolt xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance" '
        'xsi:noNamespaceSchemaLocation="https://quolt.example.org/schema/quolt.xsd">',
        "<!-- ",
        "This is a dangerous goods definition file, created by Quolt!",
        "UN numbers and classes: ADR 2019 Table A; class segregation: IMDG Code table",
        "  -->",
    ]
    seen = set()
    with open(un_csv, newline="", encoding="utf-8") as f:
        for row in csv.DictReader(f):
            un = row["un_number"].strip()
            if not un or un in seen:
                continue
            seen.add(un)
            lines.append("  <dangerousgoods>")
            for tag, value in (("imcoclass", row["class"]), ("imcoclass_subsidiary", row["subsidiary_1"]),
                               ("imcoclass_subsidiary2", row["subsidiary_2"]), ("unnumber", un),
                               ("name", row["proper_shipping_name"])):
                value = " ".join(value.split())
                if value:
                    lines.append("    <%s>%s</%s>" % (tag, esc(value), tag))
            lines.append("  </dangerousgoods>")
    with open(seg_csv, newline="", encoding="utf-8") as f:
        rows = list(csv.reader(f))
    classes = rows[0][1:]
    lines.append("  <classsegregation>")
    for row in rows[1:]:
        c1 = row[0]
        for c2, code in zip(classes, row[1:]):
            lines.append('    <seg class1="%s" class2="%s">%s</seg>' % (esc(c1), esc(c2), esc(code.strip())))
    lines.append("  </classsegregation>")
    lines.append("</quolt>")
    with open(out, "w", encoding="utf-8", newline="") as f:
        f.write("\r\n".join(lines) + "\r\n")


if __name__ == "__main__":
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    main(*sys.argv[1:])
