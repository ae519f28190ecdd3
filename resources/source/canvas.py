"""A supersampled drawing surface for the manual-style board drawings.

Drawings are laid out in final pixel coordinates; the surface draws at SCALE times the size and
box-filters down, which gives smooth diagonals, circles and text while straight lines on whole
pixels stay crisp.
"""

from PIL import Image, ImageDraw, ImageFont

FONT_DIR = '/usr/share/fonts/truetype/dejavu/'
FONTS = {
    'sans': FONT_DIR + 'DejaVuSans.ttf',
    'bold': FONT_DIR + 'DejaVuSans-Bold.ttf',
    'cond': FONT_DIR + 'DejaVuSansCondensed.ttf',
    'condbold': FONT_DIR + 'DejaVuSansCondensed-Bold.ttf',
    'mono': FONT_DIR + 'DejaVuSansMono.ttf',
    'italic': FONT_DIR + 'DejaVuSans-Oblique.ttf',
}

# Manual colours.
INK = (20, 20, 20)
PAPER = (255, 255, 255)
PCB = (46, 125, 70)
PCB_EDGE = (22, 78, 40)
SILK = (235, 240, 235)
COPPER = (200, 160, 60)
HOUSING = (240, 238, 228)
CHIP = (38, 38, 42)
METAL = (170, 175, 182)
GRID_GREY = (210, 210, 210)
HEADER_FILL = (225, 232, 240)
LEADER = (60, 60, 60)


class Canvas:
    def __init__(self, width, height, background=PAPER, scale=3):
        self.width = width
        self.height = height
        self.s = scale
        self.image = Image.new('RGB', (width * scale, height * scale), background)
        self.draw = ImageDraw.Draw(self.image)
        self._fonts = {}

    # Coordinates --------------------------------------------------------------------------
    def _p(self, v):
        return round(v * self.s)

    def _box(self, x0, y0, x1, y1):
        return [self._p(x0), self._p(y0), self._p(x1) - 1, self._p(y1) - 1]

    def font(self, size, face='sans'):
        key = (size, face)
        if key not in self._fonts:
            self._fonts[key] = ImageFont.truetype(FONTS[face], round(size * self.s))
        return self._fonts[key]

    # Shapes (x1, y1 are exclusive edges, as on a pixel grid) -------------------------------
    def rect(self, x0, y0, x1, y1, fill=None, outline=INK, width=1.0):
        self.draw.rectangle(self._box(x0, y0, x1, y1), fill=fill,
                            outline=outline, width=max(1, self._p(width)) if outline else 0)

    def rrect(self, x0, y0, x1, y1, radius, fill=None, outline=INK, width=1.0):
        self.draw.rounded_rectangle(self._box(x0, y0, x1, y1), radius=self._p(radius), fill=fill,
                                    outline=outline,
                                    width=max(1, self._p(width)) if outline else 0)

    def ellipse(self, x0, y0, x1, y1, fill=None, outline=INK, width=1.0):
        self.draw.ellipse(self._box(x0, y0, x1, y1), fill=fill, outline=outline,
                          width=max(1, self._p(width)) if outline else 0)

    def circle(self, cx, cy, r, fill=None, outline=INK, width=1.0):
        self.ellipse(cx - r, cy - r, cx + r, cy + r, fill=fill, outline=outline, width=width)

    def polygon(self, points, fill=None, outline=INK, width=1.0):
        pts = [(self._p(x), self._p(y)) for x, y in points]
        self.draw.polygon(pts, fill=fill)
        if outline:
            self.draw.line(pts + [pts[0]], fill=outline, width=max(1, self._p(width)),
                           joint='curve')

    def line(self, points, fill=INK, width=1.0):
        """A line through pixel centres: (10, 5)-(40, 5) covers the pixel row 5."""
        pts = [(self._p(x + 0.5) - 0.5, self._p(y + 0.5) - 0.5) for x, y in points]
        self.draw.line(pts, fill=fill, width=max(1, self._p(width)), joint='curve')

    def dot(self, x, y, r, fill=INK):
        cx, cy = x + 0.5, y + 0.5
        self.draw.ellipse([self._p(cx - r), self._p(cy - r), self._p(cx + r), self._p(cy + r)],
                          fill=fill)

    def arrow_head(self, tip, towards, size=5.0, fill=INK):
        """A filled arrow head at `tip`, pointing away from `towards`."""
        (tx, ty), (fx, fy) = tip, towards
        dx, dy = tx - fx, ty - fy
        length = (dx * dx + dy * dy) ** 0.5 or 1.0
        ux, uy = dx / length, dy / length
        bx, by = tx + 0.5 - ux * size, ty + 0.5 - uy * size
        px, py = -uy * size * 0.45, ux * size * 0.45
        pts = [(tx + 0.5, ty + 0.5), (bx + px, by + py), (bx - px, by - py)]
        self.draw.polygon([(self._p(x), self._p(y)) for x, y in pts], fill=fill)

    # Text ----------------------------------------------------------------------------------
    def text(self, x, y, content, size=11, face='sans', fill=INK, anchor='la'):
        self.draw.text((self._p(x), self._p(y)), content, font=self.font(size, face), fill=fill,
                       anchor=anchor)

    def text_width(self, content, size=11, face='sans'):
        return self.draw.textlength(content, font=self.font(size, face)) / self.s

    # Result --------------------------------------------------------------------------------
    def result(self):
        return self.image.resize((self.width, self.height), Image.Resampling.BOX)


def callout(c, label_xy, target_xy, lines, size=11, align='left', dot=True):
    """A leader line from a label to a part, the label's first line in bold.

    `label_xy` is where the leader meets the label: the left end of the text for align='left',
    the right end for align='right'.
    """
    lx, ly = label_xy
    tx, ty = target_xy
    elbow_x = lx - 6 if align == 'left' else lx + 6
    c.line([(lx - 2 if align == 'left' else lx + 2, ly), (elbow_x, ly), (tx, ty)], fill=LEADER,
           width=1)
    if dot:
        c.dot(tx, ty, 2.2, fill=LEADER)
    anchor = 'lm' if align == 'left' else 'rm'
    for i, content in enumerate(lines):
        face = 'bold' if i == 0 else 'sans'
        c.text(lx, ly + i * (size + 3), content, size=size if i == 0 else size - 1, face=face,
               anchor=anchor)


def pin_table(c, x, y, title, columns, rows, widths, row_height=20, size=11):
    """A bordered pin table with a title above it; returns the y of its lower edge."""
    c.text(x, y, title, size=size + 1, face='bold', anchor='ls')
    top = y + 5
    total = sum(widths)
    c.rect(x, top, x + total, top + row_height, fill=HEADER_FILL, outline=None)
    for r, cells in enumerate([columns] + rows):
        cy = top + r * row_height + row_height / 2
        cx = x
        for i, (cell, w) in enumerate(zip(cells, widths)):
            face = 'bold' if r == 0 else 'sans'
            if i == 0:
                c.text(cx + w / 2, cy, cell, size=size, face=face, anchor='mm')
            else:
                c.text(cx + 7, cy, cell, size=size, face=face, anchor='lm')
            cx += w
    bottom = top + row_height * (len(rows) + 1)
    for r in range(len(rows) + 2):
        yy = top + r * row_height
        c.line([(x, yy), (x + total, yy)], width=1 if 0 < r < len(rows) + 1 else 1.4)
    cx = x
    for i in range(len(widths) + 1):
        c.line([(cx, top), (cx, bottom)], width=1.4 if i in (0, len(widths)) else 1)
        if i < len(widths):
            cx += widths[i]
    return bottom
