"""A 'photograph' of the Sorvik board for the about screen: a shaded rendering with soft
shadows, a lighting gradient and sensor noise, rather than a line drawing.

Drawn at four times the size and scaled down, which stands in for a camera's optical blur.
Noise comes from a seeded generator so the file is the same on every run.
"""

import random

from PIL import Image, ImageChops, ImageDraw, ImageFilter, ImageFont

S = 4                       # supersampling factor
W, H = 250, 185             # final size
BOARD_W, BOARD_H = 196, 134
FONT = '/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf'
_LED_ROWS = [66, 76, 86, 96, 106]   # board y of the five LEDs and their resistors


def P(v):
    return round(v * S)


def _box(x0, y0, x1, y1):
    return [P(x0), P(y0), P(x1) - 1, P(y1) - 1]


def _gradient(size, top, bottom, horizontal=False):
    """An RGB image fading from `top` to `bottom` (left to right when horizontal)."""
    w, h = size
    ramp = Image.linear_gradient('L')
    if horizontal:
        ramp = ramp.rotate(90, expand=True).transpose(Image.Transpose.FLIP_LEFT_RIGHT)
    mask = ramp.resize((max(1, w), max(1, h)), Image.Resampling.BILINEAR)
    return Image.composite(Image.new('RGB', (w, h), bottom), Image.new('RGB', (w, h), top),
                           mask)


def _shaded(layer, box, top, bottom, radius=0, horizontal=False, outline=None):
    """Pastes a gradient-filled (rounded) rectangle onto an RGBA layer."""
    x0, y0, x1, y1 = _box(*box)
    w, h = x1 - x0 + 1, y1 - y0 + 1
    fill = _gradient((w, h), top, bottom, horizontal).convert('RGBA')
    mask = Image.new('L', (w, h), 0)
    ImageDraw.Draw(mask).rounded_rectangle([0, 0, w - 1, h - 1], radius=P(radius), fill=255)
    layer.paste(fill, (x0, y0), mask)
    if outline:
        ImageDraw.Draw(layer).rounded_rectangle([x0, y0, x1, y1], radius=P(radius),
                                                outline=outline, width=max(1, S // 2))


def _disc(draw, cx, cy, r, fill):
    draw.ellipse([P(cx - r), P(cy - r), P(cx + r), P(cy + r)], fill=fill)


def _chip(layer, draw, x0, y0, x1, y1, pins, marking):
    pitch = (x1 - x0 - 6) / max(1, pins - 1)
    for i in range(pins):
        px = x0 + 3 + i * pitch
        for ya, yb in ((y0 - 3.2, y0 + 0.5), (y1 - 0.5, y1 + 3.2)):
            _shaded(layer, (px - 1.1, ya, px + 1.1, yb), (235, 235, 238), (150, 152, 158))
    _shaded(layer, (x0, y0, x1, y1), (62, 62, 66), (26, 26, 29), radius=0.8)
    draw.line([P(x0 + 0.5), P(y0 + 0.6), P(x1 - 0.5), P(y0 + 0.6)], fill=(95, 95, 100),
              width=S // 2)
    _disc(draw, x0 + 2.2, (y0 + y1) / 2, 1.3, (18, 18, 20))
    font = ImageFont.truetype(FONT, P(min(4.2, (y1 - y0) * 0.32)))
    draw.text((P((x0 + x1) / 2), P((y0 + y1) / 2)), marking, font=font,
              fill=(170, 170, 172), anchor='mm')


def _led(draw, glow, cx, cy, colour, lit):
    dark = tuple(int(v * 0.55) for v in colour)
    _disc(draw, cx, cy, 3.0, (225, 228, 225))          # white silk ring
    _disc(draw, cx, cy, 2.4, dark)
    _disc(draw, cx - 0.3, cy - 0.3, 1.8, colour)
    _disc(draw, cx - 0.8, cy - 0.9, 0.6, (255, 255, 255))
    if lit:
        ImageDraw.Draw(glow).ellipse([P(cx - 6), P(cy - 6), P(cx + 6), P(cy + 6)],
                                     fill=colour + (150,))


def _components():
    """Every part of the board on a transparent layer, plus the glow of the lit LEDs."""
    layer = Image.new('RGBA', (P(BOARD_W), P(BOARD_H + 14)), (0, 0, 0, 0))
    glow = Image.new('RGBA', layer.size, (0, 0, 0, 0))
    d = ImageDraw.Draw(layer)
    top = 12  # the DB9 shell overhangs the board edge, so the layer starts above it

    # 4-pin power header, black housing with gold pins.
    _shaded(layer, (12, top + 4, 42, top + 14), (58, 58, 60), (20, 20, 22), radius=0.8)
    for i in range(4):
        _shaded(layer, (15 + i * 7, top + 7, 18.5 + i * 7, top + 10.5), (250, 220, 120),
                (170, 130, 40))
    # 6-pin mini Molex, natural nylon.
    _shaded(layer, (52, top + 2, 80, top + 22), (246, 243, 232), (196, 190, 172), radius=1)
    for r in range(2):
        for col in range(3):
            x, y = 55 + col * 8.5, top + 5 + r * 8.5
            _shaded(layer, (x, y, x + 6, y + 6), (120, 116, 104), (60, 58, 52), radius=0.6)
            _disc(d, x + 3, y + 3, 1.1, (215, 180, 80))
    # DB9 socket: metal shell hanging over the edge, dark body behind it.
    _shaded(layer, (112, top + 6, 176, top + 30), (70, 72, 78), (34, 35, 38), radius=1)
    _shaded(layer, (106, top - 1, 182, top + 7), (236, 238, 242), (140, 144, 152), radius=0.8)
    _shaded(layer, (120, top - 12, 168, top - 1), (215, 218, 224), (120, 124, 132), radius=1.5)
    for hx in (110, 178):
        _disc(d, hx, top + 3, 2.6, (205, 206, 210))
        _disc(d, hx, top + 3, 1.2, (70, 70, 74))
    for i in range(5):
        _disc(d, 124 + i * 10, top + 35, 1.2, (220, 185, 90))
    for i in range(4):
        _disc(d, 129 + i * 10, top + 40, 1.2, (220, 185, 90))

    # Regulator with its metal tab.
    _shaded(layer, (12, top + 26, 30, top + 34), (230, 232, 236), (150, 152, 158), radius=0.5)
    _disc(d, 21, top + 30, 1.5, (90, 90, 95))
    _shaded(layer, (12, top + 34, 30, top + 46), (58, 58, 62), (24, 24, 26), radius=0.5)
    for i in range(3):
        _shaded(layer, (15 + i * 5.5, top + 46, 17 + i * 5.5, top + 52), (225, 225, 228),
                (150, 150, 155))

    _chip(layer, d, 56, top + 32, 92, top + 44, 4, 'PC817')
    _chip(layer, d, 118, top + 50, 172, top + 62, 8, 'RS232')
    _chip(layer, d, 40, top + 70, 146, top + 88, 14, 'PLW-100')

    # Crystal.
    _shaded(layer, (18, top + 96, 40, top + 104), (240, 242, 246), (130, 134, 142), radius=4)
    # Electrolytic capacitors, seen from above.
    for cx, cy in ((22, top + 118), (40, top + 118)):
        _disc(d, cx, cy, 6.4, (20, 40, 110))
        _disc(d, cx - 0.6, cy - 0.6, 5.2, (48, 84, 180))
        _disc(d, cx, cy, 4.0, (200, 204, 212))
        d.line([P(cx - 3), P(cy), P(cx + 3), P(cy)], fill=(120, 124, 130), width=S // 2)
        d.line([P(cx), P(cy - 3), P(cx), P(cy + 3)], fill=(120, 124, 130), width=S // 2)

    # Jumpers: black shunts on gold pins.
    for jy, first in ((top + 98, 0), (top + 110, 1)):
        for i in range(3):
            _disc(d, 88 + i * 6, jy + 2.5, 1.3, (225, 190, 90))
        _shaded(layer, (85 + first * 6, jy - 0.5, 97 + first * 6, jy + 5.5), (64, 64, 68),
                (18, 18, 20), radius=1)
    # Reset switch.
    _shaded(layer, (60, top + 110, 74, top + 124), (90, 90, 96), (38, 38, 42), radius=1)
    _disc(d, 67, top + 117, 4, (24, 24, 26))
    _disc(d, 66.5, top + 116.5, 3.2, (52, 52, 56))

    # Resistors and LEDs along the right-hand side; power and bus activity lit.
    colours = [((80, 235, 90), True), ((255, 215, 50), True), ((255, 215, 50), False),
               ((240, 60, 40), False), ((240, 60, 40), False)]
    for (colour, lit), row in zip(colours, _LED_ROWS):
        y = top + row
        _shaded(layer, (156, y - 1.8, 168, y + 1.8), (226, 205, 160), (170, 148, 100),
                radius=1.5)
        for bx, band in ((159, (120, 60, 30)), (162, (20, 20, 20)), (165, (200, 40, 30))):
            d.line([P(bx), P(y - 1.6), P(bx), P(y + 1.6)], fill=band, width=S)
        _led(d, glow, 180, y, colour, lit)
    return layer, glow


def _board():
    """The bare board: solder mask with a gentle sheen, traces, mounting holes and silk."""
    layer = Image.new('RGBA', (P(BOARD_W), P(BOARD_H + 14)), (0, 0, 0, 0))
    top = 12
    _shaded(layer, (0, top, BOARD_W, top + BOARD_H), (58, 140, 78), (24, 92, 46), radius=4)
    d = ImageDraw.Draw(layer)
    trace = (72, 158, 92)
    paths = [[(27, 26), (27, 36)], [(60, 34), (60, 44)], [(66, 34), (66, 44), (72, 48)],
             [(134, 52), (134, 62)], [(150, 52), (150, 62)], [(74, 56), (74, 82)],
             [(100, 100), (100, 112), (150, 118)], [(120, 100), (140, 90), (156, 76)],
             [(60, 100), (60, 122), (67, 129)], [(30, 104), (30, 114)],
             [(90, 44), (118, 44), (130, 56)]]
    paths += [[(168, y), (176, y)] for y in _LED_ROWS]
    for path in paths:
        pts = [(P(x), P(y + top)) for x, y in path]
        d.line(pts, fill=trace, width=P(1.1), joint='curve')
    for hx, hy in ((7, 7), (BOARD_W - 7, 7), (7, BOARD_H - 7), (BOARD_W - 7, BOARD_H - 7)):
        _disc(d, hx, hy + top, 4.2, (214, 176, 80))
        _disc(d, hx, hy + top, 2.4, (40, 40, 42))
    font = ImageFont.truetype(FONT, P(5))
    d.text((P(100), P(top + BOARD_H - 6)), 'SORVIK  REV B', font=font, fill=(225, 235, 225),
           anchor='ms')
    small = ImageFont.truetype(FONT, P(3.6))
    labels = [(12, 20, 'J1'), (82, 10, 'J2'), (56, 29, 'U3'), (40, 67, 'U1'), (118, 47, 'U2'),
              (84, 96, 'JP1'), (84, 108, 'JP2'), (60, 107, 'SW1')]
    labels += [(185, y + 1.5, f'D{i + 1}') for i, y in enumerate(_LED_ROWS)]
    for x, y, label in labels:
        d.text((P(x), P(y + top)), label, font=small, fill=(225, 235, 225), anchor='ls')
    return layer


def _shadow(alpha, offset, blur, strength, size=None):
    """A soft shadow shaped like `alpha`, moved by `offset` (hi-res pixels), on a canvas of
    `size` (the alpha's own size unless given)."""
    shadow = Image.new('L', size or alpha.size, 0)
    shadow.paste(alpha, offset)
    shadow = shadow.filter(ImageFilter.GaussianBlur(blur))
    return shadow.point(lambda v: int(v * strength))


def _noise(size, sigma, seed):
    rng = random.Random(seed)
    w, h = size
    data = bytes(max(0, min(255, int(128 + rng.gauss(0, sigma)))) for _ in range(w * h))
    return Image.frombytes('L', size, data)


def sorvik_photo():
    # Background: a grey bench mat lit from the upper left.
    bg = _gradient((P(W), P(H)), (176, 180, 184), (92, 95, 102), horizontal=False)
    side = _gradient((P(W), P(H)), (255, 255, 255), (200, 200, 200), horizontal=True)
    bg = ImageChops.multiply(bg, side).convert('RGBA')

    board = _board()
    parts, glow = _components()
    parts_shadow = _shadow(parts.getchannel('A'), (P(1.4), P(1.8)), P(1.2), 0.55)
    black = Image.new('RGBA', board.size, (8, 12, 8, 255))
    board.paste(black, (0, 0), ImageChops.multiply(parts_shadow, board.getchannel('A')))
    board.alpha_composite(parts)
    board.alpha_composite(glow.filter(ImageFilter.GaussianBlur(P(2.2))))

    board = board.rotate(-4, resample=Image.Resampling.BICUBIC, expand=True)
    ox = (P(W) - board.width) // 2
    oy = (P(H) - board.height) // 2 - P(2)
    board_shadow = _shadow(board.getchannel('A'), (ox + P(3), oy + P(4)), P(3.5), 0.6,
                           size=bg.size)
    bg.paste(Image.new('RGBA', bg.size, (20, 20, 24, 255)), (0, 0), board_shadow)
    bg.alpha_composite(board, (ox, oy))

    # Light falls off toward the lower right; a faint sheen runs across the upper left.
    light = _gradient((P(W), P(H)), (255, 255, 255), (185, 185, 185))
    light = ImageChops.multiply(light, _gradient((P(W), P(H)), (255, 255, 255),
                                                 (215, 215, 215), horizontal=True))
    photo = ImageChops.multiply(bg.convert('RGB'), light)
    photo = photo.resize((W, H), Image.Resampling.LANCZOS)
    photo = photo.filter(ImageFilter.GaussianBlur(0.35))

    grain = _noise((W, H), 6.0, seed=2101).convert('RGB')
    photo = ImageChops.add(photo, grain, scale=1.0, offset=-128)
    return photo
