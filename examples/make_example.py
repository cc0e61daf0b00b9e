#!/usr/bin/python3
"""Writes examples/town.dxf, a small site plan drawn the way architects hand it to us.

    /usr/bin/python3 examples/make_example.py examples/town.dxf

DXF 2000 in the Japanese code page, millimetres. Buildings are closed LWPOLYLINEs on the
layer 建物 whose thickness is the building height and whose elevation is the ground (0):

- an L-shaped block, 9 m high;
- a block with a curved east wall (a bulge on one side), 12 m high;
- a courtyard block: an outer and an inner outline, both 15 m high;
- a small box, 6 m high.

The site outline is on 敷地; north of the site (up the drawing) lie three measurement
points, each a CIRCLE with its name as a TEXT within 1 m of its centre, on 測定点.
The output is byte-for-byte reproducible (fixed dates, GUIDs and hash seed).
"""

import io
import os
import pathlib
import sys

if os.environ.get("PYTHONHASHSEED") != "0":
    # ezdxf lists some sections from sets, whose order follows the string hash seed.
    os.environ["PYTHONHASHSEED"] = "0"
    os.execv(sys.executable, [sys.executable] + sys.argv)

import ezdxf
from ezdxf import bbox, units

ezdxf.options.write_fixed_meta_data_for_testing = True

BUILDING_LAYER = "建物"
SITE_LAYER = "敷地"
POINT_LAYER = "測定点"


def add_building(msp, points, height):
    """A closed outline; points are (x, y) or (x, y, bulge of the side that follows)."""
    msp.add_lwpolyline(
        [p if len(p) == 3 else (p[0], p[1], 0) for p in points],
        format="xyb",
        close=True,
        dxfattribs={"layer": BUILDING_LAYER, "thickness": height, "elevation": 0},
    )


def town():
    doc = ezdxf.new("R2000")
    doc.encoding = "cp932"
    doc.units = units.MM
    doc.header["$MEASUREMENT"] = 1  # metric
    doc.layers.add(BUILDING_LAYER, color=3)
    doc.layers.add(SITE_LAYER, color=1)
    doc.layers.add(POINT_LAYER, color=2)
    msp = doc.modelspace()

    msp.add_lwpolyline([(0, 0), (64000, 0), (64000, 56000), (0, 56000)], close=True,
                       dxfattribs={"layer": SITE_LAYER})

    # L-shaped block, 22 m by 20 m.
    add_building(msp, [(4000, 4000), (26000, 4000), (26000, 12000), (12000, 12000),
                       (12000, 24000), (4000, 24000)], 9000)
    # East wall bowed outwards: bulge 0.3 on a 16 m side rises 2.4 m.
    add_building(msp, [(34000, 4000), (54000, 4000, 0.3), (54000, 20000), (34000, 20000)],
                 12000)
    # Courtyard block 26 m by 22 m around a 12 m by 8 m court; the court is drawn the
    # other way round, as a hole.
    add_building(msp, [(6000, 30000), (32000, 30000), (32000, 52000), (6000, 52000)], 15000)
    add_building(msp, [(13000, 37000), (13000, 45000), (25000, 45000), (25000, 37000)], 15000)
    # Small box, 16 m by 12 m.
    add_building(msp, [(40000, 30000), (56000, 30000), (56000, 42000), (40000, 42000)], 6000)

    for name, (x, y) in (("A1", (16000, 66000)), ("A2", (40000, 66000)),
                         ("A3", (58000, 62000))):
        msp.add_circle((x, y), 300, dxfattribs={"layer": POINT_LAYER})
        msp.add_text(name, dxfattribs={"layer": POINT_LAYER, "height": 500,
                                       "insert": (x + 400, y + 400)})

    box = bbox.extents(e for e in msp if e.dxftype() != "TEXT")
    msp.reset_extents(box.extmin, box.extmax)
    stream = io.StringIO()
    doc.write(stream)
    return doc.encode(stream.getvalue())


def main(argv):
    if len(argv) != 2:
        print(f"usage: {argv[0]} OUTPUT.dxf", file=sys.stderr)
        return 2
    pathlib.Path(argv[1]).write_bytes(town())
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
