#!/usr/bin/env python3
"""Draws the window's icon: a tracked unit on blueprint paper with a dimension line under
it, 32 x 32 in 16 colours, and writes it as unit-designer-32.xpm, the picture's source.
The program loads PNG files; the larger sizes for the desktop are the same picture
enlarged pixel for pixel (ImageMagick's convert):
    python3 draw-icon.py
    convert unit-designer-32.xpm PNG8:unit-designer-32.png
    for s in 48 64 128 256; do
        convert unit-designer-32.xpm -filter point -resize ${s}x${s} unit-designer-$s.png; done
    convert unit-designer-32.xpm -filter box -resize 16x16 -colors 16 unit-designer-16.png
"""

SIZE = 32
COLOURS = {
    " ": "None",
    ".": "#1B3A6B",  # paper
    "+": "#2F5A96",  # grid
    "#": "#101418",  # outline
    "g": "#4E8A3A",  # hull
    "G": "#7DBE5A",  # hull, lit
    "d": "#2E5A22",  # hull, shade
    "k": "#3A3A3A",  # track
    "w": "#9A9A9A",  # road wheel
    "y": "#F2C230",  # dimension line
    "W": "#F0F0F0",  # paper edge
}

px = [[" "] * SIZE for _ in range(SIZE)]


def put(x, y, c):
    if 0 <= x < SIZE and 0 <= y < SIZE:
        px[y][x] = c


def rect(x0, y0, x1, y1, c):
    for y in range(y0, y1 + 1):
        for x in range(x0, x1 + 1):
            put(x, y, c)


# Blueprint paper with rounded corners, a light edge and a grid every 4 pixels.
rect(1, 1, 30, 30, ".")
for i in range(4, 30, 4):
    for j in range(2, 30):
        put(i, j, "+")
        put(j, i, "+")
for i in range(2, 30):
    put(i, 1, "W"), put(i, 30, "W"), put(1, i, "W"), put(30, i, "W")

# Track: a long rounded band with road wheels.
rect(5, 20, 26, 25, "#")
rect(6, 21, 25, 24, "k")
for x in (4, 27):
    rect(x, 21, x, 24, "#")
for cx in (8, 12, 16, 20, 24):
    rect(cx - 1, 22, cx, 23, "w")

# Hull, lit from above.
rect(6, 15, 25, 19, "#")
rect(7, 16, 24, 18, "g")
rect(7, 16, 24, 16, "G")
rect(7, 18, 24, 18, "d")

# Turret and gun barrel.
rect(10, 10, 19, 15, "#")
rect(11, 11, 18, 14, "g")
rect(11, 11, 18, 11, "G")
rect(19, 11, 28, 13, "#")
rect(19, 12, 27, 12, "G")

# Dimension line under the unit, with end ticks.
rect(5, 28, 26, 28, "y")
rect(5, 27, 5, 29, "y")
rect(26, 27, 26, 29, "y")

with open("unit-designer-32.xpm", "w") as f:
    f.write("/* XPM */\nstatic const char* unit_designer_32[] = {\n")
    f.write(f'"{SIZE} {SIZE} {len(COLOURS)} 1",\n')
    for k, v in COLOURS.items():
        f.write(f'"{k} c {v}",\n')
    f.write(",\n".join(f'"{"".join(row)}"' for row in px))
    f.write("};\n")
