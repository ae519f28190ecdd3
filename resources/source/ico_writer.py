"""Writes 16-colour (4 bits a pixel) Windows icon files byte by byte.

PIL's own ICO writer only produces PNG or 32-bit images; the program's icons are the classic
16-colour kind, so the BMP-in-ICO layout is written here by hand.
"""

import struct

# The standard 16-colour VGA palette, in the order Windows uses for 4-bit bitmaps.
VGA16 = [
    (0x00, 0x00, 0x00), (0x80, 0x00, 0x00), (0x00, 0x80, 0x00), (0x80, 0x80, 0x00),
    (0x00, 0x00, 0x80), (0x80, 0x00, 0x80), (0x00, 0x80, 0x80), (0xC0, 0xC0, 0xC0),
    (0x80, 0x80, 0x80), (0xFF, 0x00, 0x00), (0x00, 0xFF, 0x00), (0xFF, 0xFF, 0x00),
    (0x00, 0x00, 0xFF), (0xFF, 0x00, 0xFF), (0x00, 0xFF, 0xFF), (0xFF, 0xFF, 0xFF),
]

# Palette index names, so the icon drawings read as colours rather than numbers.
BLACK, MAROON, GREEN, OLIVE, NAVY, PURPLE, TEAL, SILVER = range(8)
GRAY, RED, LIME, YELLOW, BLUE, FUCHSIA, AQUA, WHITE = range(8, 16)

# Pixel value meaning "transparent" in the icon grids handed to this module.
TRANSPARENT = -1


def _row_stride(bits_per_row):
    """Bytes in one bitmap row; every row is padded to a 32-bit boundary."""
    return ((bits_per_row + 31) // 32) * 4


def _image_bytes(pixels):
    """One icon image: BITMAPINFOHEADER, palette, XOR bitmap and AND mask.

    `pixels` is a list of rows (top row first) of palette indexes or TRANSPARENT.
    """
    height = len(pixels)
    width = len(pixels[0])
    xor_stride = _row_stride(width * 4)
    and_stride = _row_stride(width)

    # Bitmap rows are stored bottom-up.
    xor_data = bytearray()
    and_data = bytearray()
    for row in reversed(pixels):
        assert len(row) == width
        xor_row = bytearray(xor_stride)
        and_row = bytearray(and_stride)
        for x, value in enumerate(row):
            index = 0 if value == TRANSPARENT else value
            assert 0 <= index < 16
            if x % 2 == 0:
                xor_row[x // 2] |= index << 4
            else:
                xor_row[x // 2] |= index
            if value == TRANSPARENT:
                and_row[x // 8] |= 0x80 >> (x % 8)
        xor_data += xor_row
        and_data += and_row

    # The header's height covers the XOR bitmap and the AND mask together.
    header = struct.pack('<IiiHHIIiiII', 40, width, height * 2, 1, 4, 0,
                         len(xor_data) + len(and_data), 0, 0, 16, 0)
    palette = b''.join(struct.pack('<BBBB', b, g, r, 0) for (r, g, b) in VGA16)
    return header + palette + bytes(xor_data) + bytes(and_data)


def ico_bytes(images):
    """A whole ICO file holding the given images (each a grid of rows), in the given order."""
    bodies = [_image_bytes(pixels) for pixels in images]
    out = bytearray(struct.pack('<HHH', 0, 1, len(images)))
    offset = 6 + 16 * len(images)
    for pixels, body in zip(images, bodies):
        width, height = len(pixels[0]), len(pixels)
        out += struct.pack('<BBBBHHII', width % 256, height % 256, 16, 0, 1, 4, len(body), offset)
        offset += len(body)
    for body in bodies:
        out += body
    return bytes(out)


def grid_to_rgba(pixels):
    """The same grid as an RGBA PIL image (for the PNG copy of the icon)."""
    from PIL import Image
    height, width = len(pixels), len(pixels[0])
    image = Image.new('RGBA', (width, height), (0, 0, 0, 0))
    for y, row in enumerate(pixels):
        for x, value in enumerate(row):
            if value != TRANSPARENT:
                image.putpixel((x, y), VGA16[value] + (255,))
    return image
