"""Board parts in the manual drawings' line style: top views and front views.

Shared by the Sorvik and Tamrel drawings so both boards read as products of one maker.
"""

import math

from canvas import CHIP, COPPER, HOUSING, INK, METAL, PCB, PCB_EDGE, SILK

HOLE = (55, 55, 58)
SHUNT = (30, 30, 34)
LED_COLOURS = {
    'green': (60, 200, 80),
    'yellow': (250, 210, 40),
    'red': (230, 50, 40),
    'amber': (250, 150, 30),
}


def board(c, x0, y0, x1, y1, holes=True):
    """A PCB outline seen from above, with mounting holes in the corners."""
    c.rrect(x0, y0, x1, y1, 6, fill=PCB, outline=PCB_EDGE, width=2)
    if holes:
        for hx, hy in ((x0 + 11, y0 + 11), (x1 - 11, y0 + 11), (x0 + 11, y1 - 11),
                       (x1 - 11, y1 - 11)):
            c.circle(hx, hy, 5.5, fill=COPPER, outline=None)
            c.circle(hx, hy, 3.2, fill=(255, 255, 255), outline=PCB_EDGE, width=0.8)


def traces(c, paths, width=1.6):
    """Copper traces under the solder mask, a shade lighter than the board."""
    for path in paths:
        c.line(path, fill=(70, 150, 92), width=width)


def silk(c, x, y, content, size=8, anchor='la', face='condbold'):
    c.text(x, y, content, size=size, face=face, fill=SILK, anchor=anchor)


def dip(c, x0, y0, x1, y1, pins, name=None, part=None):
    """A DIP chip seen from above, lying with its long sides horizontal."""
    pitch = (x1 - x0 - 8) / max(1, pins - 1)
    for i in range(pins):
        px = x0 + 4 + i * pitch
        c.rect(px - 2, y0 - 4, px + 2, y0 + 1, fill=METAL, outline=None)
        c.rect(px - 2, y1 - 1, px + 2, y1 + 4, fill=METAL, outline=None)
    c.rect(x0, y0, x1, y1, fill=CHIP, outline=INK)
    c.circle(x0 + 2, (y0 + y1) / 2, 3, fill=PCB_EDGE, outline=None)  # pin-1 notch
    if part:
        c.text((x0 + x1) / 2, (y0 + y1) / 2, part, size=7.5, face='cond', fill=(200, 200, 200),
               anchor='mm')
    if name:
        silk(c, x0, y0 - 6, name, anchor='ls')


def qfp(c, cx, cy, size, pins_per_side, name=None, part=None):
    """A square quad flat pack seen from above."""
    half = size / 2
    pitch = (size - 8) / max(1, pins_per_side - 1)
    for i in range(pins_per_side):
        o = -half + 4 + i * pitch
        c.rect(cx + o - 1, cy - half - 5, cx + o + 1, cy - half, fill=METAL, outline=None)
        c.rect(cx + o - 1, cy + half, cx + o + 1, cy + half + 5, fill=METAL, outline=None)
        c.rect(cx - half - 5, cy + o - 1, cx - half, cy + o + 1, fill=METAL, outline=None)
        c.rect(cx + half, cy + o - 1, cx + half + 5, cy + o + 1, fill=METAL, outline=None)
    c.rect(cx - half, cy - half, cx + half, cy + half, fill=CHIP, outline=INK)
    c.circle(cx - half + 6, cy - half + 6, 2.2, fill=(90, 90, 95), outline=None)
    if part:
        c.text(cx, cy, part, size=8, face='cond', fill=(205, 205, 205), anchor='mm')
    if name:
        silk(c, cx - half - 6, cy - half - 9, name, anchor='ls')


def header_top(c, x0, y0, cols, rows, pitch=10, name=None, shunt=None, housing=True,
               name_anchor='ls', name_xy=None):
    """A pin header seen from above; `shunt` is (first, last) column covered by a jumper."""
    x1, y1 = x0 + cols * pitch, y0 + rows * pitch
    if housing:
        c.rect(x0, y0, x1, y1, fill=HOUSING, outline=INK)
    else:
        c.rect(x0, y0, x1, y1, fill=SHUNT, outline=INK)
    for r in range(rows):
        for col in range(cols):
            px, py = x0 + pitch * (col + 0.5), y0 + pitch * (r + 0.5)
            c.rect(px - 2, py - 2, px + 2, py + 2, fill=COPPER if housing else SHUNT,
                   outline=None)
    # Pin 1 is marked by a square pad on the silkscreen.
    c.rect(x0 - 1, y0 - 1, x0 + pitch + 1, y1 + 1, fill=None, outline=SILK, width=0.8)
    if shunt:
        first, last = shunt
        c.rrect(x0 + first * pitch + 0.5, y0 - 1.5, x0 + (last + 1) * pitch - 0.5, y1 + 1.5, 2,
                fill=SHUNT, outline=INK)
    if name:
        nx, ny = name_xy if name_xy else (x0, y0 - 4)
        silk(c, nx, ny, name, anchor=name_anchor)
    return x1, y1


def jumper_block(c, x0, y0, pins, shunt, name, pitch=10):
    """A single-row jumper header with its shunt and pin numbers on the silkscreen."""
    header_top(c, x0, y0, pins, 1, pitch=pitch, shunt=shunt)
    for i in range(pins):
        silk(c, x0 + pitch * (i + 0.5), y0 + pitch + 8, str(i + 1), size=6.5, anchor='mm')
    silk(c, x0 - 4, y0 + pitch / 2, name, anchor='rm')


def led_top(c, cx, cy, colour, name=None, name_side='left'):
    """A 3 mm LED seen from above: coloured dome with the flat of its cathode side."""
    c.circle(cx + 0.5, cy + 0.5, 7.5, fill=None, outline=SILK, width=0.9)
    c.circle(cx + 0.5, cy + 0.5, 5.5, fill=LED_COLOURS[colour], outline=INK, width=0.9)
    c.circle(cx - 1.2, cy - 1.2, 1.6, fill=(255, 255, 255), outline=None)
    if name:
        if name_side == 'left':
            silk(c, cx - 10, cy + 0.5, name, size=7, anchor='rm')
        else:
            silk(c, cx + 11, cy + 0.5, name, size=7, anchor='lm')


def tact_switch(c, cx, cy, name=None):
    """A 6 mm tactile push switch seen from above."""
    c.rect(cx - 11, cy - 11, cx + 11, cy + 11, fill=(60, 60, 64), outline=INK)
    for dx, dy in ((-14, -8), (11, -8), (-14, 6), (11, 6)):
        c.rect(cx + dx, cy + dy, cx + dx + 3, cy + dy + 3, fill=METAL, outline=None)
    c.circle(cx + 0.5, cy + 0.5, 6.5, fill=(25, 25, 28), outline=(120, 120, 125), width=0.8)
    if name:
        silk(c, cx, cy - 14, name, size=7, anchor='ms')


def capacitor_top(c, cx, cy, r=6, name=None):
    """An electrolytic capacitor seen from above."""
    c.circle(cx, cy, r, fill=(40, 70, 160), outline=INK)
    c.line([(cx - r + 2, cy), (cx + r - 2, cy)], fill=(180, 190, 220), width=0.8)
    c.line([(cx, cy - r + 2), (cx, cy + r - 2)], fill=(180, 190, 220), width=0.8)
    if name:
        silk(c, cx + r + 2, cy, name, size=6.5, anchor='lm')


def resistor_top(c, x0, y0, vertical=False, name=None):
    """A small SMD resistor: body with two end caps."""
    if vertical:
        c.rect(x0, y0, x0 + 5, y0 + 10, fill=(30, 30, 30), outline=None)
        c.rect(x0, y0, x0 + 5, y0 + 2, fill=METAL, outline=None)
        c.rect(x0, y0 + 8, x0 + 5, y0 + 10, fill=METAL, outline=None)
    else:
        c.rect(x0, y0, x0 + 10, y0 + 5, fill=(30, 30, 30), outline=None)
        c.rect(x0, y0, x0 + 2, y0 + 5, fill=METAL, outline=None)
        c.rect(x0 + 8, y0, x0 + 10, y0 + 5, fill=METAL, outline=None)
    if name:
        silk(c, x0 + 12, y0 + 3, name, size=6, anchor='lm')


def crystal_top(c, x0, y0, name=None):
    """An HC-49 crystal seen from above."""
    c.rrect(x0, y0, x0 + 26, y0 + 10, 5, fill=METAL, outline=INK)
    c.rrect(x0 + 3, y0 + 2, x0 + 23, y0 + 8, 3, fill=(205, 208, 214), outline=None)
    if name:
        silk(c, x0 + 13, y0 - 3, name, size=7, anchor='ms')


def regulator_top(c, x0, y0, name=None):
    """A TO-220 regulator lying flat, its metal tab toward the board edge."""
    c.rect(x0, y0, x0 + 24, y0 + 10, fill=METAL, outline=INK)
    c.circle(x0 + 12, y0 + 5, 2.5, fill=(90, 90, 95), outline=None)
    c.rect(x0, y0 + 10, x0 + 24, y0 + 26, fill=CHIP, outline=INK)
    for i in range(3):
        c.rect(x0 + 5 + i * 7, y0 + 26, x0 + 7 + i * 7, y0 + 33, fill=METAL, outline=None)
    if name:
        silk(c, x0 + 27, y0 + 18, name, size=7, anchor='lm')


def db9_top(c, x0, y_edge, width=78, name=None):
    """A right-angle 9-way D-sub seen from above, its shell overhanging the board edge."""
    c.rect(x0, y_edge - 9, x0 + width, y_edge + 2, fill=METAL, outline=INK)
    c.polygon([(x0 + 14, y_edge - 9), (x0 + width - 14, y_edge - 9),
               (x0 + width - 17, y_edge - 20), (x0 + 17, y_edge - 20)],
              fill=(190, 194, 200), outline=INK)
    c.rect(x0 + 6, y_edge + 2, x0 + width - 6, y_edge + 30, fill=(70, 72, 78), outline=INK)
    for hx in (x0 + 5, x0 + width - 5):
        c.circle(hx, y_edge - 3, 3.2, fill=(200, 200, 205), outline=INK, width=0.8)
    for i in range(5):
        c.circle(x0 + 17 + i * 11, y_edge + 36, 2, fill=COPPER, outline=None)
    for i in range(4):
        c.circle(x0 + 22.5 + i * 11, y_edge + 43, 2, fill=COPPER, outline=None)
    if name:
        silk(c, x0 + width / 2, y_edge + 55, name, anchor='ms')


def edge_strip(c, x0, x1, y, thickness=9):
    """The board seen end-on: a thin green strip with its copper layers."""
    c.rect(x0, y, x1, y + thickness, fill=PCB, outline=PCB_EDGE, width=1.2)
    c.line([(x0 + 2, y + 1), (x1 - 3, y + 1)], fill=COPPER, width=0.8)
    c.line([(x0 + 2, y + thickness - 2), (x1 - 3, y + thickness - 2)], fill=COPPER, width=0.8)


def standoff_front(c, cx, y_top, height=14):
    """A hexagonal standoff under the board, seen from the front."""
    c.rect(cx - 7, y_top, cx + 7, y_top + height, fill=(210, 200, 150), outline=INK)
    c.line([(cx - 2.5, y_top), (cx - 2.5, y_top + height - 1)], fill=(150, 140, 100))
    c.line([(cx + 2.5, y_top), (cx + 2.5, y_top + height - 1)], fill=(150, 140, 100))


# Front views (looking into the connector from outside the board edge) -------------------------

def _cavity(c, x0, y0, x1, y1, chamfer=None):
    """One contact cavity of a Mini-Fit style housing; `chamfer` cuts the 'top' or 'bottom'
    corners, the shapes that key the plug."""
    if chamfer == 'top':
        pts = [(x0 + 5, y0), (x1 - 5, y0), (x1, y0 + 5), (x1, y1), (x0, y1), (x0, y0 + 5)]
    elif chamfer == 'bottom':
        pts = [(x0, y0), (x1, y0), (x1, y1 - 5), (x1 - 5, y1), (x0 + 5, y1), (x0, y1 - 5)]
    else:
        pts = [(x0, y0), (x1, y0), (x1, y1), (x0, y1)]
    c.polygon(pts, fill=HOLE, outline=INK, width=0.9)
    mx, my = (x0 + x1) / 2, (y0 + y1) / 2
    c.rect(mx - 3, my - 3, mx + 3, my + 3, fill=COPPER, outline=None)


def molex6_front(c, x0, y0, pitch=30, numbers=True):
    """The 6-pin mini Molex bus header (2 rows of 3), front view; pins 1-3 in the top row.

    Pin numbers sit in the housing's margins, above the top row and below the bottom row.
    Returns the housing's box.
    """
    margin = 14 if numbers else 6
    w = 3 * pitch + 12
    h = 2 * pitch + 2 * margin
    x1, y1 = x0 + w, y0 + h
    # Latch ramp on top.
    c.polygon([(x0 + w / 2 - 16, y0), (x0 + w / 2 + 16, y0), (x0 + w / 2 + 12, y0 - 9),
               (x0 + w / 2 - 12, y0 - 9)], fill=HOUSING, outline=INK)
    c.rect(x0, y0, x1, y1, fill=HOUSING, outline=INK, width=1.3)
    keys = ['top', None, 'bottom', None, 'bottom', 'top']
    for i in range(6):
        row, col = divmod(i, 3)
        cx0 = x0 + 6 + col * pitch + 3
        cy0 = y0 + margin + row * pitch + 3
        _cavity(c, cx0, cy0, cx0 + pitch - 6, cy0 + pitch - 6, keys[i])
        if numbers:
            ny = y0 + margin / 2 + 0.5 if row == 0 else y1 - margin / 2 - 0.5
            c.text(cx0 + (pitch - 6) / 2, ny, str(i + 1), size=9, face='bold', anchor='mm')
    return x0, y0, x1, y1


def header4_front(c, x0, y0, pitch=28):
    """The 4-pin power input header (one row), front view. Returns the housing's box."""
    w = 4 * pitch + 12
    h = pitch + 30
    x1, y1 = x0 + w, y0 + h
    c.rect(x0 + w / 2 - 14, y0 - 8, x0 + w / 2 + 14, y0, fill=HOUSING, outline=INK)
    c.rect(x0, y0, x1, y1, fill=HOUSING, outline=INK, width=1.3)
    for i in range(4):
        cx0 = x0 + 6 + i * pitch + 3
        _cavity(c, cx0, y0 + 7, cx0 + pitch - 6, y0 + 7 + pitch - 6, 'top' if i % 2 else None)
        c.text(cx0 + (pitch - 6) / 2, y1 - 9, str(i + 1), size=9, face='bold', anchor='mm')
    return x0, y0, x1, y1


def db9_front(c, x0, y0, width=190, height=86):
    """A 9-way D-sub socket, front view: flange, D-shaped shell, 5 over 4 contact holes and the
    two screw posts. Numbers are those of the socket's face (pin 1 top right)."""
    x1, y1 = x0 + width, y0 + height
    c.rect(x0, y0, x1, y1, fill=METAL, outline=INK, width=1.3)
    c.line([(x0 + 2, y0 + 2), (x1 - 3, y0 + 2)], fill=(220, 222, 226), width=1)
    for hx in (x0 + 15, x1 - 15):
        hy = (y0 + y1) / 2
        pts = []

        for k in range(6):
            a = math.pi / 6 + k * math.pi / 3
            pts.append((hx + 9 * math.cos(a), hy + 9 * math.sin(a)))
        c.polygon(pts, fill=(205, 205, 210), outline=INK)
        c.circle(hx, hy, 4, fill=HOLE, outline=INK, width=0.8)
    cx, cy = (x0 + x1) / 2, (y0 + y1) / 2
    top_w, bottom_w, dh = 112, 92, 52
    outer = [(cx - top_w / 2, cy - dh / 2), (cx + top_w / 2, cy - dh / 2),
             (cx + bottom_w / 2, cy + dh / 2), (cx - bottom_w / 2, cy + dh / 2)]
    c.polygon(outer, fill=(120, 124, 130), outline=INK, width=1.3)
    inner = [(cx - top_w / 2 + 5, cy - dh / 2 + 4), (cx + top_w / 2 - 5, cy - dh / 2 + 4),
             (cx + bottom_w / 2 - 4, cy + dh / 2 - 4), (cx - bottom_w / 2 + 4, cy + dh / 2 - 4)]
    c.polygon(inner, fill=(238, 232, 210), outline=INK, width=0.9)
    for i in range(5):
        hx = cx + 36 - i * 18
        c.circle(hx, cy - 9, 4, fill=HOLE, outline=INK, width=0.8)
        c.text(hx, cy - 19.5, str(i + 1), size=7, face='bold', anchor='mm')
    for i in range(4):
        hx = cx + 27 - i * 18
        c.circle(hx, cy + 10, 4, fill=HOLE, outline=INK, width=0.8)
        c.text(hx, cy + 20.5, str(i + 6), size=7, face='bold', anchor='mm')
    return x0, y0, x1, y1


def usb_b_front(c, x0, y0, size=64):
    """A USB type-B socket, front view: metal shell, bevelled top corners and the plastic
    tongue with two contacts on its upper face and two on its lower face. Looking into the
    socket, pins 2 and 1 are on top (left to right) and 3 and 4 below. Returns the shell's box.
    """
    s = size
    c.rect(x0 - 6, y0 - 6, x0 + s + 6, y0 + s + 6, fill=METAL, outline=INK, width=1.3)
    c.line([(x0 - 4, y0 - 4), (x0 + s + 4, y0 - 4)], fill=(220, 222, 226))
    opening = [(x0 + 14, y0), (x0 + s - 14, y0), (x0 + s, y0 + 14), (x0 + s, y0 + s),
               (x0, y0 + s), (x0, y0 + 14)]
    c.polygon(opening, fill=(60, 62, 66), outline=INK, width=1.2)
    tx0, ty0, tx1, ty1 = x0 + 15, y0 + 19, x0 + s - 15, y0 + s - 13
    c.rect(tx0, ty0, tx1, ty1, fill=(245, 245, 240), outline=INK)
    tw = tx1 - tx0
    kw = tw * 0.3
    left, right = tx0 + tw * 0.1, tx1 - tw * 0.1 - kw
    for label, kx, top in (('2', left, True), ('1', right, True), ('3', left, False),
                           ('4', right, False)):
        ky = ty0 if top else ty1 - 4
        c.rect(kx, ky, kx + kw, ky + 4, fill=COPPER, outline=INK, width=0.6)
        ny = ty0 - 8 if top else ty1 + 7
        c.text(kx + kw / 2, ny, label, size=8.5, face='bold', fill=(255, 255, 255),
               anchor='mm')
    return x0 - 6, y0 - 6, x0 + s + 6, y0 + s + 6


def usb_b_top(c, x0, y_edge, name=None):
    """A USB type-B socket seen from above, its mouth at the board edge."""
    c.rect(x0, y_edge - 10, x0 + 46, y_edge + 34, fill=METAL, outline=INK, width=1.2)
    c.rect(x0 + 3, y_edge - 10, x0 + 43, y_edge - 6, fill=(200, 203, 208), outline=None)
    for gx in (x0 + 8, x0 + 38):
        c.line([(gx, y_edge - 2), (gx, y_edge + 28)], fill=(140, 144, 150))
    c.rect(x0 - 4, y_edge + 12, x0, y_edge + 20, fill=METAL, outline=INK, width=0.8)
    c.rect(x0 + 46, y_edge + 12, x0 + 50, y_edge + 20, fill=METAL, outline=INK, width=0.8)
    for i in range(4):
        c.circle(x0 + 11 + i * 8, y_edge + 40, 1.8, fill=COPPER, outline=None)
    if name:
        silk(c, x0 + 23, y_edge + 52, name, anchor='ms')
