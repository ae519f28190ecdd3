"""The maker's logo, Pellward Inc. (PLW): a round emblem with the letters PLW above the name.

Drawn at four times the size, scaled down and saved as a palette GIF on white (the about
screen shows it in a sunken picture box).
"""

from PIL import Image, ImageDraw, ImageFont

S = 4
W, H = 85, 101
NAVY = (22, 52, 112)
GOLD = (214, 168, 52)
WHITE = (255, 255, 255)
BOLD = '/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf'
SERIF_BOLD = '/usr/share/fonts/truetype/dejavu/DejaVuSerif-Bold.ttf'


def pellward_logo():
    img = Image.new('RGB', (W * S, H * S), WHITE)
    d = ImageDraw.Draw(img)
    cx, cy, r = 42.5 * S, 37 * S, 33 * S
    d.ellipse([cx - r, cy - r, cx + r, cy + r], fill=NAVY)
    ring = r - 3.2 * S
    d.ellipse([cx - ring, cy - ring, cx + ring, cy + ring], outline=GOLD, width=round(1.6 * S))
    # A bus line with three taps across the lower part of the emblem: the maker's trade.
    y = cy + 13 * S
    d.line([cx - 20 * S, y, cx + 20 * S, y], fill=GOLD, width=round(1.6 * S))
    for tx in (-12, 0, 12):
        d.line([cx + tx * S, y, cx + tx * S, y + 5 * S], fill=GOLD, width=round(1.4 * S))
        d.rectangle([cx + (tx - 2) * S, y + 5 * S, cx + (tx + 2) * S, y + 8 * S], fill=GOLD)
    letters = ImageFont.truetype(SERIF_BOLD, 21 * S)
    d.text((cx, cy - 1 * S), 'PLW', font=letters, fill=WHITE, anchor='mm')
    name = ImageFont.truetype(BOLD, round(10.5 * S))
    d.text((cx, 85 * S), 'PELLWARD', font=name, fill=NAVY, anchor='ms')
    small = ImageFont.truetype(BOLD, 8 * S)
    d.text((cx, 97 * S), 'INC.', font=small, fill=GOLD, anchor='ms')
    small_img = img.resize((W, H), Image.Resampling.LANCZOS)
    return small_img.quantize(colors=32, method=Image.Quantize.MEDIANCUT,
                              dither=Image.Dither.NONE)
